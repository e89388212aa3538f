// Token rules of the shared client. Placeholder until the session work lands:
// no token is ever stored, so nothing expires and nothing is refreshed.
#include "services/api_service.h"

bool ApiService::_isAuthRequest(const QString& path) {
  const QString p = path.toLower();
  return p.contains("/auth/login") || p.contains("/auth/register") || p.contains("/auth/refresh");
}

bool ApiService::_isJwtExpired(const QString&) { return false; }
std::optional<qint64> ApiService::_toInt(const Json&) { return std::nullopt; }
bool ApiService::_isAccessTokenExpiredError(const HttpError&) { return false; }
bool ApiService::_isWithinIdleWindow() const { return false; }
QCoro::Task<> ApiService::_markSessionActive() { co_return; }
QCoro::Task<bool> ApiService::_refreshTokenSafely() { co_return false; }
QCoro::Task<bool> ApiService::_refreshToken() { co_return false; }
QCoro::Task<> ApiService::_forceLogout() { co_return; }
QCoro::Task<bool> ApiService::hasValidSession() { co_return false; }
QString ApiService::_accessToken() const { return {}; }

QCoro::Task<HttpResponse> ApiService::_onError(HttpError error) {
  throw error;
  co_return HttpResponse{};
}
