// Token rules of the shared client: the expiry test, the single-flight
// refresh, the retry after an expired-token answer, the idle window and the
// forced sign-out.
#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QUrl>

#include <exception>

#include "base/log_categories.h"
#include "base/shared_outcome.h"
#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/api/owner_slug.h"
#include "services/session/preferences.h"
#include "services/session/session_clock.h"
#include "services/session/session_epoch.h"
#include "services/session/session_store.h"
#include "services/session/session_tokens.h"

namespace {

void tokenDiag(const QString& text) { qCDebug(lcApi).noquote() << QString(ApiService::kTag) + " " + text; }

constexpr qint64 kExpirySkewSeconds = 120;
// At most seven days, counted in milliseconds.
constexpr qint64 kIdleWindowMs = 7LL * 24 * 60 * 60 * 1000;
constexpr int kForcedSignOutGuardMs = 2000;
constexpr qint64 kActivityStampIntervalMs = 60 * 1000;

constexpr const char* kRetriedMarker = "_retried_after_refresh";

}  // namespace

// The outcome of the refresh in flight, shared by everyone who found the
// token expiring while it ran.
struct ApiService::PendingRefresh {
  quint64 generation = 0;
  SharedOutcome<bool> outcome;
};

bool ApiService::isAuthRequest(const QString& path) {
  const QString p = path.toLower();
  return p.contains("/auth/login") || p.contains("/auth/register") || p.contains("/auth/refresh");
}

std::optional<qint64> ApiService::toInt(const Json& value) {
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
    return value.get<qint64>();
  }
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) return JsonRead::truncateToInt(value.get<double>());
  if (value.is_string()) {
    bool ok = false;
    const qint64 n = JsonRead::toQString(value.get_ref<const std::string&>()).toLongLong(&ok, 10);
    if (ok) return n;
  }
  return std::nullopt;
}

namespace {

// The token's "exp" claim when it has a usable one.
std::optional<qint64> readJwtExpiry(const QString& token) {
  try {
    const QStringList parts = token.split('.');
    if (parts.size() != 3) return std::nullopt;
    QByteArray payload = parts[1].toLatin1();
    while (payload.size() % 4 != 0) payload.append('=');
    auto decoded =
        QByteArray::fromBase64Encoding(payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const Json claims = Json::parse(decoded.decoded.toStdString(), nullptr, /*allow_exceptions=*/false);
    if (!claims.is_object()) return std::nullopt;
    auto it = claims.find("exp");
    if (it == claims.end()) return std::nullopt;
    const auto exp = ApiService::toInt(*it);
    if (!exp || *exp <= 0) return std::nullopt;
    return exp;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

bool ApiService::isJwtExpired(const QString& token) {
  // Every request asks about the same token until it is replaced; its claims
  // are decoded once, the clock is read each time.
  thread_local QString lastToken;
  thread_local std::optional<qint64> lastExpiry;
  if (token != lastToken) {
    lastExpiry = readJwtExpiry(token);
    lastToken = token;
  }
  // A token whose expiry cannot be read is sent as it is; the server decides.
  return lastExpiry && *lastExpiry <= SessionClock::nowSeconds() + kExpirySkewSeconds;
}

bool ApiService::isAccessTokenExpiredError(const HttpError& error) {
  const auto status = error.status();
  if (status && (*status == 401 || *status == 419 || *status == 440)) return true;
  const QString message = error.response() ? extractErrorMessage(error.response()->body).toLower() : QString();
  if (message.isEmpty()) return false;
  for (const char* phrase : {"token is expired", "token expired", "expired token", "jwt expired",
                             "access token expired", "signature has expired"}) {
    if (message.contains(QLatin1String(phrase))) return true;
  }
  return false;
}

bool ApiService::isWithinIdleWindow() const {
  const auto last = Preferences::find(PreferenceKeys::sessionLastActiveAt);
  if (!last || *last <= 0) return false;
  return SessionClock::nowMs() - *last <= kIdleWindowMs;
}

void ApiService::markSessionActive() {
  // Nothing to mark once signed out: a late answer must not reopen the window.
  if (accessToken().isEmpty()) return;
  // The idle window is seven days: a stamp a minute old is as good as a new
  // one, and every answer rewriting it cost a preferences write.
  const qint64 now = SessionClock::nowMs();
  const std::optional<qint64> last = Preferences::find(PreferenceKeys::sessionLastActiveAt);
  if (last && now >= *last && now - *last < kActivityStampIntervalMs) return;
  Preferences::set(PreferenceKeys::sessionLastActiveAt, now);
}

void ApiService::stampSession(HttpRequest& request) { SessionEpoch::stamp(request); }

bool ApiService::isCurrentSession(const HttpRequest& request) { return SessionEpoch::isCurrent(request); }

QString ApiService::accessToken() const { return SessionTokens::instance().accessToken(); }

QCoro::Task<bool> ApiService::refreshTokenSafely() {
  const quint64 generation = SessionTokens::instance().generation();
  // A refresh of an earlier session answers for that session only.
  if (pendingRefresh_ && pendingRefresh_->generation == generation) {
    // Named locals: the frame keeps them for the whole wait.
    std::shared_ptr<PendingRefresh> keep = pendingRefresh_;
    auto waiter = keep->outcome.wait();
    const bool outcome = co_await waiter;
    co_return outcome;
  }
  auto pending = std::make_shared<PendingRefresh>();
  pending->generation = generation;
  pendingRefresh_ = pending;
  bool result = false;
  try {
    result = co_await refreshToken();
  } catch (...) {
    result = false;
  }
  if (pendingRefresh_ == pending) pendingRefresh_.reset();
  pending->outcome.complete(result);
  co_return result;
}

QCoro::Task<bool> ApiService::refreshToken() {
  SessionTokens& tokens = SessionTokens::instance();
  const quint64 generation = tokens.generation();
  const QString refreshToken = tokens.refreshToken();
  if (refreshToken.isEmpty()) co_return false;
  // A slug that is no path segment would send the refresh token elsewhere.
  const std::optional<QString> ownerBase =
      OwnerSlug::ownerBase(ApiConfig::baseUrl(), Preferences::get(PreferenceKeys::ownerSlug));
  if (!ownerBase) {
    tokenDiag("Missing owner slug for refresh token");
    co_return false;
  }

  // A client of its own: no logger (the body holds the refresh token) and no
  // interceptors (a refresh must not trigger a refresh). It does get the
  // shared client's time-out, so an unanswered refresh cannot hold every
  // later request of the run.
  HttpClientOptions options;
  options.baseUrl = *ownerBase;
  options.headers = {{"Content-Type", "application/json"}};
  options.connectTimeout = ApiConfig::timeout(kTimeout);
  options.receiveTimeout = ApiConfig::timeout(kTimeout);
  auto client = HttpClient::create(std::move(options));

  std::optional<Json> body;
  const QString path = QStringLiteral("/auth/refresh");
  const Json request = {{"refresh_token", JsonRead::toStd(refreshToken)}};
  try {
    const HttpResponse response = co_await client->post(path, request);
    body = response.body;
  } catch (const std::exception& e) {
    // The error's text carries the status and the server's message, not the body.
    tokenDiag(QString("Token refresh failed: ") + e.what());
    co_return false;
  }
  if (!body || !body->is_object()) co_return false;
  auto data = body->find("data");
  if (data == body->end() || !data->is_object()) co_return false;
  auto access = data->find("access_token");
  const QString newAccess = access == data->end() || access->is_null() ? QString() : JsonRead::textForm(*access);
  auto refresh = data->find("refresh_token");
  const QString newRefresh = refresh == data->end() || refresh->is_null() ? refreshToken : JsonRead::textForm(*refresh);
  if (newAccess.isEmpty()) co_return false;
  if (generation != tokens.generation()) {
    tokenDiag("Session changed while the token was refreshed; the new token is dropped");
    co_return false;
  }
  co_await tokens.updateTokens(newAccess, newRefresh);
  co_return true;
}

void ApiService::setReturnToSignIn(std::function<void()> hook) { returnToSignIn_ = std::move(hook); }

QCoro::Task<> ApiService::forceLogout() {
  if (forcingLogout_) co_return;
  forcingLogout_ = true;
  std::exception_ptr failure;
  try {
    co_await SessionStore::signOut();
    // The UI installs the hook; before it has a navigator it does nothing.
    if (returnToSignIn_) returnToSignIn_();
  } catch (...) {
    failure = std::current_exception();
  }
  const quint64 epoch = ++forcedSignOutEpoch_;
  QTimer::singleShot(kForcedSignOutGuardMs, QCoreApplication::instance(), [epoch] {
    ApiService& api = ApiService::instance();
    if (api.forcedSignOutEpoch_ == epoch) api.forcingLogout_ = false;
  });
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<bool> ApiService::hasValidSession() {
  co_await SessionTokens::instance().load();
  const quint64 epoch = SessionTokens::instance().epoch();
  const QString token = accessToken();
  if (token.isEmpty()) co_return false;
  if (!isWithinIdleWindow()) {
    tokenDiag("Session idle timeout exceeded");
    co_return false;
  }
  if (isJwtExpired(token)) {
    const bool refreshed = co_await refreshTokenSafely();
    if (!refreshed) {
      tokenDiag("Token refresh failed, session invalid");
      co_return false;
    }
    // The session asked about ended while its token was refreshed.
    if (SessionTokens::instance().epoch() != epoch) co_return false;
  }
  markSessionActive();
  co_return true;
}

QCoro::Task<bool> ApiService::checkSessionAtStart() {
  const bool valid = co_await hasValidSession();
  if (!valid && (accessToken().isEmpty() || !isWithinIdleWindow())) {
    co_await SessionTokens::instance().removeLeftovers();
  }
  co_return valid;
}

QCoro::Task<HttpResponse> ApiService::onError(HttpError error) {
  const HttpRequest& failed = error.request();
  // A failure of an ended session is no reason to refresh or sign out the
  // session that replaced it.
  SessionEpoch::require(failed);
  if (failed.extra.value(kRetriedMarker).toBool() || isAuthRequest(failed.path) || !isAccessTokenExpiredError(error)) {
    throw error;
  }

  // The request went out with a token that a refresh has since replaced: the
  // stored one is fresh, so it is sent again with that one and nothing is
  // refreshed. Only an answer to the current token starts a refresh.
  const QString stored = accessToken();
  if (!stored.isEmpty() && failed.header("Authorization") != "Bearer " + stored.toUtf8()) {
    HttpRequest again = failed;
    QCoro::Task<HttpResponse> resend = resendWithToken(std::move(again), stored);
    HttpResponse response = co_await std::move(resend);
    co_return response;
  }

  const bool refreshed = co_await refreshTokenSafely();
  const QString token = accessToken();
  if (refreshed && !token.isEmpty()) {
    // The new token belongs to the session this request was sent in, or to none.
    SessionEpoch::require(failed);
    HttpRequest again = failed;
    QCoro::Task<HttpResponse> resend = resendWithToken(std::move(again), token);
    HttpResponse response = co_await std::move(resend);
    co_return response;
  }

  // Only a failure of the current session signs it out.
  if (SessionEpoch::isCurrent(failed) && !isWithinIdleWindow()) co_await forceLogout();
  throw error;
}

QCoro::Task<HttpResponse> ApiService::resendWithToken(HttpRequest again, QString token) {
  // The same request, so the same "Idempotency-Key": the server can tell a
  // repeat from a second order.
  again.setHeader("Authorization", "Bearer " + token.toUtf8());
  again.extra[kRetriedMarker] = true;
  std::optional<HttpError> resendError;
  try {
    auto current = client();
    QCoro::Task<HttpResponse> sent = current->send(std::move(again));
    HttpResponse response = co_await std::move(sent);
    co_return response;
  } catch (const HttpError& e) {
    resendError = e;
  }
  if (SessionEpoch::isCurrent(resendError->request()) && isAccessTokenExpiredError(*resendError) && !isWithinIdleWindow())
    co_await forceLogout();
  throw *resendError;
}

void ApiService::resetTokenStateForTesting() {
  pendingRefresh_.reset();
  forcingLogout_ = false;
  ++forcedSignOutEpoch_;
  returnToSignIn_ = nullptr;
}
