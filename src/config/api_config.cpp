/*
 * Works out the API base URL from build-time settings, with test overrides kept in function-local
 * statics. baseUrl() prefers a test URL and otherwise works the built URL out once. baseUrlFor()
 * picks the override, production or local URL, and normalize() trims it and adds "/api/v1" when it
 * has no path.
 */
#include "config/api_config.h"
#include "base/log_categories.h"

#include <QDebug>
#include <QUrl>

namespace {

std::optional<QString>& testBaseUrl() {
  // Empty until a test sets it; baseUrl() checks it before the cached build value.
  static std::optional<QString> url;
  return url;
}

std::optional<std::chrono::milliseconds>& testTimeout() {
  static std::optional<std::chrono::milliseconds> t;
  return t;
}

}  // namespace

ApiConfig::BuildSettings ApiConfig::buildSettings() {
  // The build must define these macros as string literals, since QStringLiteral only accepts
  // literals.
  return {QStringLiteral(KAVERON_API_OVERRIDE_URL), QStringLiteral(KAVERON_API_ENVIRONMENT),
          QStringLiteral(KAVERON_API_PRODUCTION_URL), QStringLiteral(KAVERON_API_LOCAL_URL)};
}

QString ApiConfig::storeUrl() { return QStringLiteral(KAVERON_STORE_URL); }

QString ApiConfig::baseUrl() {
  // The test value is checked before the cached one, so a test can still redirect the program
  // after the built URL was worked out.
  if (testBaseUrl()) return *testBaseUrl();
  // The build's settings never change while the program runs: worked out
  // (and logged) once, not on every request or image read.
  static const QString built = baseUrlFor(buildSettings());
  return built;
}

QString ApiConfig::baseUrlFor(const BuildSettings& settings) {
  // A non-blank override wins whatever the environment name says.
  if (!settings.overrideUrl.trimmed().isEmpty()) return normalize(settings.overrideUrl);
  const QString env = settings.environment.toLower();
  // Names are compared lowercased, so "PROD" and "Production" both pick production.
  if (env == "production" || env == "prod") {
    const QString url = normalize(settings.productionUrl);
    qCDebug(lcConfig).noquote() << "[ApiConfig] Using production URL: " + url;
    return url;
  }
  if (env == "local" || env == "development" || env == "dev") {
    const QString url = normalize(settings.localUrl);
    qCDebug(lcConfig).noquote() << "[ApiConfig] Using local URL: " + url;
    return url;
  }
  // Any other name, an empty one included, falls back to the production URL.
  const QString url = normalize(settings.productionUrl);
  qCDebug(lcConfig).noquote() << "[ApiConfig] Release build -> production URL: " + url;
  return url;
}

QString ApiConfig::normalize(const QString& input) {
  QString url = input.trimmed();
  if (url.isEmpty()) return url;
  // Only one trailing slash is removed before parsing.
  if (url.endsWith('/')) url.chop(1);
  const QUrl parsed(url, QUrl::StrictMode);
  // A text that strict parsing refuses comes back trimmed, without the API suffix.
  if (!parsed.isValid()) return url;
  QString path = parsed.path();
  if (path.endsWith('/')) path.chop(1);
  // A URL made of only a scheme and host gets "/api/v1"; a URL that already has a path is returned
  // as given.
  if (path.isEmpty()) return url + "/api/v1";
  return url;
}

void ApiConfig::setBaseUrlForTesting(std::optional<QString> url) { testBaseUrl() = std::move(url); }

void ApiConfig::setTimeoutForTesting(std::optional<std::chrono::milliseconds> timeout) { testTimeout() = timeout; }

std::chrono::milliseconds ApiConfig::timeout(std::chrono::milliseconds normal) {
  // The caller's normal time-out applies unless a test set one.
  return testTimeout().value_or(normal);
}
