#include "services/api/api_service.h"

#include <QCoroTimer>
#include <QDebug>
#include <QUrl>

#include <stdexcept>

#include "base/log_categories.h"
#include "config/api_config.h"
#include "services/api/owner_slug.h"
#include "services/http/http_logger.h"
#include "services/session/preferences.h"
#include "services/session/session_epoch.h"
#include "services/session/session_tokens.h"

namespace {

void diag(const QString& text) { qCDebug(lcApi).noquote() << QString(ApiService::kTag) + " " + text; }

// Bridges the client's pipeline to the token rules of ApiService.
class AuthInterceptor : public HttpInterceptor {
 public:
  QCoro::Task<HttpRequest> onRequest(HttpRequest request) override {
    return ApiService::instance().onRequest(std::move(request));
  }
  QCoro::Task<HttpResponse> onResponse(HttpResponse response) override {
    return ApiService::instance().onResponse(std::move(response));
  }
  QCoro::Task<HttpResponse> onError(HttpError error) override {
    return ApiService::instance().onError(std::move(error));
  }
};

}  // namespace

ApiService& ApiService::instance() {
  static ApiService service;
  return service;
}

std::shared_ptr<HttpClient> ApiService::client() const {
  if (!client_) throw std::logic_error("ApiService::client read before the client was built");
  return client_;
}

void ApiService::initClient(const QString& slug) {
  const std::optional<QString> ownerBase = OwnerSlug::ownerBase(ApiConfig::baseUrl(), slug);
  if (!ownerBase && !slug.trimmed().isEmpty()) diag("Ignoring an owner slug that is not a path segment");
  const QString base = ownerBase.value_or(ApiConfig::baseUrl());
  diag("Base URL: " + base);
  diag("Owner Slug: " + slug);
  HttpClientOptions options;
  options.baseUrl = base;
  options.headers = {{"Content-Type", "application/json"}};
  options.connectTimeout = ApiConfig::timeout(kTimeout);
  options.receiveTimeout = ApiConfig::timeout(kTimeout);
  auto client = HttpClient::create(options);
  client->addInterceptor(std::make_shared<HttpLogger>(base, options.headers));
  client->addInterceptor(std::make_shared<AuthInterceptor>());
  client_ = std::move(client);
  ready_ = true;
  readyWait_.release();
}

QCoro::Task<> ApiService::init() {
  if (initialized_) co_return;
  initialized_ = true;
  initClient(Preferences::get(PreferenceKeys::ownerSlug));
  // The tokens are read from protected storage once; requests use the copy.
  co_await SessionTokens::instance().load();
}

QCoro::Task<> ApiService::initWithSlug(QString slug) {
  ready_ = false;
  initialized_ = true;
  initClient(slug);
  co_return;
}

QCoro::Task<> ApiService::awaitReady() {
  if (ready_) co_return;
  diag("Waiting for ApiService init...");
  while (!ready_) co_await readyWait_.wait();
  diag("ApiService ready.");
}

// An answer belongs to the session its request was sent in: the request is
// stamped before anything else, and after every wait here, in the response
// hook and in the error hook a request whose session has ended fails with
// SessionEpoch::endedError. No service can forget it, and no answer of an
// ended session reaches its caller as a success, refreshes the next user's
// token or signs them out.
QCoro::Task<HttpRequest> ApiService::onRequest(HttpRequest request) {
  stampSession(request);
  QString token = accessToken();
  if (!isAuthRequest(request.path) && !token.isEmpty() && isJwtExpired(token)) {
    const bool refreshed = co_await refreshTokenSafely();
    // Signed out while the token was refreshed (by the user, or by another
    // request's forced sign-out): the request is not sent, and neither the
    // next user's token nor a sign-out of theirs belongs to it.
    if (!refreshed) {
      if (SessionEpoch::isCurrent(request) && !isWithinIdleWindow()) co_await forceLogout();
      HttpResponse local;
      local.status = 401;
      local.body = Json{{"message", "Sesi Anda telah berakhir. Silakan login kembali."}};
      local.request = request;
      throw HttpError(HttpError::Kind::BadResponse, request, std::move(local), QString());
    }
    SessionEpoch::require(request);
    token = accessToken();
  }
  if (!token.isEmpty()) request.setHeader("Authorization", "Bearer " + token.toUtf8());
  if (!ready_) {
    diag("Request arrived before init complete, waiting...");
    co_await awaitReady();
    diag("Init complete, proceeding with request.");
    SessionEpoch::require(request);
  }
  co_return request;
}

QCoro::Task<HttpResponse> ApiService::onResponse(HttpResponse response) {
  SessionEpoch::require(response.request);
  if (!isAuthRequest(response.request.path)) markSessionActive();
  co_return response;
}

QString ApiService::getImageUrl(const std::optional<QString>& path) {
  if (!path || path->isEmpty()) return QString();
  if (path->startsWith("http://") || path->startsWith("https://")) return *path;
  QString origin = ApiConfig::baseUrl();
  origin.remove("/api/v1");
  return origin + (path->startsWith('/') ? *path : "/" + *path);
}

namespace {

std::optional<QString> nonBlankText(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const QString t = JsonRead::toQString(v.get_ref<const std::string&>()).trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

}  // namespace

QString ApiService::extractErrorMessage(const std::optional<Json>& body) {
  if (!body) return QString();
  const Json& b = *body;
  if (b.is_object()) {
    for (const char* key : {"message", "error", "detail"}) {
      auto it = b.find(key);
      if (it == b.end() || it->is_null()) continue;
      if (auto t = nonBlankText(*it)) return *t;
      break;
    }
    auto errors = b.find("errors");
    if (errors != b.end()) {
      if (auto t = nonBlankText(*errors)) return *t;
      if (errors->is_array() && !errors->empty()) return JsonRead::textForm(errors->front());
      if (errors->is_object() && !errors->empty()) {
        const Json& first = errors->begin().value();
        if (first.is_array() && !first.empty()) return JsonRead::textForm(first.front());
        return JsonRead::textForm(first);
      }
    }
  }
  return JsonRead::textForm(b);
}

void ApiService::resetForTesting() {
  client_.reset();
  initialized_ = false;
  ready_ = false;
}
