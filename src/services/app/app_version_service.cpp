/*
 * Checks with the server whether this build should be updated, and never lets the check fail.
 * check() reads the build's version once through versionInfo(), sends app, platform and build
 * number to the public version endpoint through a lazily built client of its own, and hands the
 * reply's "data" object to readInfo. Any throw along the way, from a missing version to a network
 * error or a field of the wrong kind, is logged and answered with noUpdate(). The client and the
 * cached version stay until resetForTesting.
 */
#include "services/app/app_version_service.h"

#include <QCoreApplication>
#include <QDebug>

#include "base/guarded_zone.h"
#include "base/log_categories.h"
#include "config/api_config.h"
#include "services/http/http_client.h"

AppVersionService& AppVersionService::instance() {
  static AppVersionService service;
  return service;
}

std::shared_ptr<HttpClient> AppVersionService::versionClient() {
  // Built on the first call only and then reused, so every check shares one client.
  if (!client_) {
    HttpClientOptions options;
    // The unscoped base: the check is not about one business.
    options.baseUrl = ApiConfig::baseUrl();
    options.headers = {{"Content-Type", "application/json"}};
    options.connectTimeout = ApiConfig::timeout(kTimeout);
    options.receiveTimeout = ApiConfig::timeout(kTimeout);
    client_ = HttpClient::create(options);
  }
  return client_;
}

std::optional<AppVersionService::VersionInfo> AppVersionService::versionInfo() {
  // The outer optional records that the version was read; an empty version name is stored as an
  // inner nothing, so it is not read again.
  if (!cachedInfo_) {
    const QString name = QStringLiteral(KAVERON_VERSION);
    if (name.isEmpty()) {
      cachedInfo_ = std::optional<VersionInfo>();
    } else {
      cachedInfo_ = std::optional<VersionInfo>(VersionInfo{name, QStringLiteral(KAVERON_BUILD_NUMBER)});
    }
  }
  return *cachedInfo_;
}

QString AppVersionService::currentVersionLabel() {
  const auto info = versionInfo();
  if (!info) return QStringLiteral("-");
  return QStringLiteral("%1 (%2)").arg(info->versionName, info->buildNumber);
}

AppUpdateInfo AppVersionService::readInfo(const Json& data, const QString& currentVersion, const QString& storeSetting) {
  // Only a real JSON true counts; a missing key, a string "true" or the number 1 all give false.
  auto isTrue = [&](const char* key) {
    const auto it = data.find(key);
    return it != data.end() && it->is_boolean() && it->get<bool>();
  };
  AppUpdateInfo info;
  info.mustUpdate = isTrue("must_update");
  info.updateAvailable = isTrue("update_available");
  info.latestVersion = JsonRead::text(data, "latest_version");
  info.currentVersion = currentVersion;
  const QString store = JsonRead::text(data, "store_url").trimmed();
  // A store URL that is empty after trimming falls back to the configured one.
  info.storeUrl = store.isEmpty() ? storeSetting : store;
  info.updateMessage = JsonRead::text(data, "update_message");
  info.releaseNotes = JsonRead::text(data, "release_notes");
  return info;
}

QCoro::Task<AppUpdateInfo> AppVersionService::check() {
  try {
    const auto info = versionInfo();
    if (!info) throw std::runtime_error("version information unavailable");
    bool ok = false;
    // A build number that is not a base-10 integer, such as "12a", is sent as build 0.
    const qint64 build = info->buildNumber.toLongLong(&ok, 10);
    const HttpQuery query = {{QStringLiteral("app"), QStringLiteral("pos")},
                             {QStringLiteral("platform"), platformKey()},
                             {QStringLiteral("build"), QString::number(ok ? build : 0)}};
    // Held on the frame: a rebuild of the client cannot pull it away mid-request.
    const std::shared_ptr<HttpClient> client = versionClient();
    const HttpResponse response = co_await client->get(QStringLiteral("/public/app-version"), query);
    // A reply without an object body, or without an object "data", means no update rather than an
    // error.
    if (!response.body || !response.body->is_object()) co_return AppUpdateInfo::noUpdate();
    const auto data = response.body->find("data");
    if (data == response.body->end() || !data->is_object()) co_return AppUpdateInfo::noUpdate();
    co_return readInfo(*data, info->versionName, ApiConfig::storeUrl());
  } catch (...) {
    qCDebug(lcApp).noquote()
        << QStringLiteral("%1 Gagal cek versi: %2").arg(kTag, GuardedZone::describe(std::current_exception()));
  }
  co_return AppUpdateInfo::noUpdate();
}

// An outer nothing clears the cache, so the next versionInfo() reads the build's version again.
void AppVersionService::setInfoForTesting(std::optional<std::optional<VersionInfo>> info) { cachedInfo_ = info; }

void AppVersionService::resetForTesting() {
  client_.reset();
  cachedInfo_.reset();
}
