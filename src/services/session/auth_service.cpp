#include "services/session/auth_service.h"

#include <QDebug>

#include <stdexcept>

#include "base/log_categories.h"
#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/session/preferences.h"
#include "services/session/session_clock.h"
#include "services/session/session_epoch.h"
#include "services/session/session_store.h"
#include "services/session/session_tokens.h"

namespace {

void diag(const QString& text) { qCDebug(lcSession).noquote() << "[AuthService] " + text; }

[[noreturn]] void invalidResponse() { throw std::runtime_error(AuthService::kInvalidResponse); }

// The "data" of a sign-in or outlet-switch reply. A reply without an access
// token would replace a working session with an empty one, so it is refused
// like a reply without "data".
AuthResponse readAuthData(const std::optional<Json>& body) {
  if (!body) invalidResponse();
  JsonRead::requireObject(*body, "response");
  auto it = body->find("data");
  if (it == body->end() || it->is_null()) invalidResponse();
  AuthResponse auth = AuthResponse::fromJson(*it);
  if (auth.accessToken.isEmpty()) invalidResponse();
  return auth;
}

// The "data" object of a registration reply, or nothing.
const Json* registrationData(const std::optional<Json>& body) {
  if (!body || !body->is_object()) return nullptr;
  auto it = body->find("data");
  if (it == body->end() || !it->is_object()) return nullptr;
  return &*it;
}

}  // namespace

AuthService::AuthService() = default;

// Built on the first call that goes over the network: the stored-session
// questions must stay free of a client.
std::shared_ptr<HttpClient> AuthService::httpClient() const {
  if (authClient_) return authClient_;
  HttpClientOptions options;
  options.baseUrl = ApiConfig::baseUrl();
  options.headers = {{"Content-Type", "application/json"}};
  options.connectTimeout = ApiConfig::timeout(kTimeout);
  options.receiveTimeout = ApiConfig::timeout(kTimeout);
  // Sign-in records nothing: a page that is not the server's answer is
  // named as such, not taken for a refusal.
  options.readableAnswersOnly = true;
  authClient_ = HttpClient::create(std::move(options));
  return authClient_;
}

const QStringList& AuthService::sessionKeys() { return SessionStore::sessionKeys(); }

QCoro::Task<AuthResponse> AuthService::login(QString email, QString password) {
  diag("Login request: email=" + email);
  const Json body = {{"email", JsonRead::toStd(email.trimmed())}, {"password", JsonRead::toStd(password)}};
  auto client = httpClient();
  const QString path = QStringLiteral("/auth/login");
  const HttpResponse response = co_await client->post(path, body);
  AuthResponse auth = readAuthData(response.body);
  // Whatever session this machine had ends here: its answers still on the
  // way are dropped when they come.
  SessionTokens::instance().beginSession();
  co_await saveTokens(auth);
  // Also with an empty slug: the shared client then talks to the bare base URL.
  co_await ApiService::instance().initWithSlug(auth.slug);
  co_return auth;
}

QCoro::Task<RegistrationPendingResult> AuthService::registerOwner(std::optional<QString> address, QString adminEmail,
                                                                  QString adminPassword, QString businessName,
                                                                  QString ownerName, QString phone, QString slug) {
  Json body = Json::object();
  body["business_name"] = JsonRead::toStd(businessName);
  body["slug"] = JsonRead::toStd(slug);
  body["owner_name"] = JsonRead::toStd(ownerName);
  body["admin_email"] = JsonRead::toStd(adminEmail);
  body["admin_password"] = JsonRead::toStd(adminPassword);
  body["phone"] = JsonRead::toStd(phone);
  if (address && !address->trimmed().isEmpty()) body["address"] = JsonRead::toStd(address->trimmed());
  auto client = httpClient();
  const QString path = QStringLiteral("/owner-registration/register");
  const HttpResponse response = co_await client->post(path, body);
  const Json* data = registrationData(response.body);
  if (!data) invalidResponse();
  co_return RegistrationPendingResult::fromJson(Json(*data));
}

QCoro::Task<RegistrationStatus> AuthService::checkRegistrationStatus(QString token) {
  auto client = httpClient();
  const QString path = QStringLiteral("/owner-registration/status");
  const HttpQuery query = {{QStringLiteral("token"), token}};
  const HttpResponse response = co_await client->get(path, query);
  const Json* data = registrationData(response.body);
  if (!data) invalidResponse();
  co_return RegistrationStatus::fromJson(*data);
}

QCoro::Task<AuthResponse> AuthService::switchOutlet(qint64 outletId, QString outletName) {
  auto client = ApiService::instance().client();
  const QString path = QStringLiteral("/auth/switch-outlet");
  const Json body = {{"outlet_id", outletId}};
  const HttpResponse response = co_await client->post(path, body);
  AuthResponse auth = readAuthData(response.body);
  co_await saveTokens(auth, outletName);
  // The requested outlet wins over the one the reply's user record names.
  Preferences::set(PreferenceKeys::outletId, outletId);
  co_return auth;
}

QCoro::Task<> AuthService::saveTokens(AuthResponse response, std::optional<QString> outletName) {
  SessionTokens& tokens = SessionTokens::instance();
  const quint64 epoch = tokens.epoch();
  co_await tokens.replaceTokens(response.accessToken, response.refreshToken);
  // Signed out while the keychain was written: the rest of this answer
  // belongs to a session that is over.
  if (tokens.epoch() != epoch) throw SessionEpoch::endedError(epoch);
  if (!response.slug.isEmpty()) {
    Preferences::set(PreferenceKeys::ownerSlug, response.slug);
    co_await ApiService::instance().initWithSlug(response.slug);
  }
  Preferences::set(PreferenceKeys::userName, response.user.name);
  Preferences::set(PreferenceKeys::userEmail, response.user.email);
  Preferences::set(PreferenceKeys::userRole, response.user.role);
  Preferences::set(PreferenceKeys::sessionLastActiveAt, SessionClock::nowMs());
  if (response.user.outletId) Preferences::set(PreferenceKeys::outletId, *response.user.outletId);
  if (outletName && !outletName->isEmpty()) Preferences::set(PreferenceKeys::outletName, *outletName);
  if (!response.modules.isEmpty())
    Preferences::set(PreferenceKeys::sessionModules, SessionStore::encodeStringList(response.modules));
  if (!response.permissions.isEmpty())
    Preferences::set(PreferenceKeys::sessionPermissions, SessionStore::encodeStringList(response.permissions));
  if (!response.businessType.isEmpty()) Preferences::set(PreferenceKeys::sessionBusinessType, response.businessType);
  if (!response.productType.isEmpty()) Preferences::set(PreferenceKeys::sessionProductType, response.productType);
}

QCoro::Task<> AuthService::logout() { co_await SessionStore::signOut(); }

QCoro::Task<bool> AuthService::isLoggedIn() { co_return co_await ApiService::instance().checkSessionAtStart(); }
