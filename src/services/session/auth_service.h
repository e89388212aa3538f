#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "models/auth_response.h"
#include "models/registration_pending_result.h"
#include "models/registration_status.h"
#include "services/http/http_client.h"
#include "services/session/session_store.h"

// Signs a user in and out and answers questions about the stored session.
// A plain object: all state lives in the stores, so any number of instances
// agree. Sign-in, registration and the registration-status check go over a
// client of their own on the bare base URL (no bearer, no refresh); the
// outlet switch goes over the shared client.
//
// Failures of the HTTP client travel to the caller unchanged; a success reply
// that cannot be used fails with a std::runtime_error "Invalid response from
// server"; a reply field of the wrong JSON type fails with JsonReadError and
// nothing is stored.
class AuthService {
 public:
  AuthService();

  // SessionStore::sessionKeys, for the callers that hold an AuthService.
  static const QStringList& sessionKeys();

  static constexpr const char* kInvalidResponse = "Invalid response from server";
  static constexpr std::chrono::seconds kTimeout{15};

  QCoro::Task<AuthResponse> login(QString email, QString password);
  // Owner self-registration ("register" is a C++ keyword).
  QCoro::Task<RegistrationPendingResult> registerOwner(std::optional<QString> address, QString adminEmail,
                                                       QString adminPassword, QString businessName, QString ownerName,
                                                       QString phone, QString slug);
  QCoro::Task<RegistrationStatus> checkRegistrationStatus(QString token);
  QCoro::Task<AuthResponse> switchOutlet(qint64 outletId, QString outletName);
  QCoro::Task<> logout();
  // The splash's check at start (ApiService::checkSessionAtStart): a start
  // that keeps no session leaves no token in the keyring.
  QCoro::Task<bool> isLoggedIn();

  // The stored-session questions, kept here for the callers that hold an
  // AuthService anyway; they cost no client (see SessionStore).
  bool canSeeMenu(const QStringList& permissionKeys) const { return SessionStore::canSeeMenu(permissionKeys); }
  bool hasModule(const QString& name) const { return SessionStore::hasModule(name); }
  bool hasKitchenScope() const { return SessionStore::hasKitchenScope(); }
  void updatePermissions(const QStringList& permissions) { SessionStore::updatePermissions(permissions); }
  QStringList getPermissions() const { return SessionStore::permissions(); }
  QStringList getModules() const { return SessionStore::modules(); }
  QString getBusinessType() const { return SessionStore::businessType(); }
  QString getProductType() const { return SessionStore::productType(); }

  QCoro::Task<> saveTokens(AuthResponse response, std::optional<QString> outletName = std::nullopt);
  static QStringList decodeStringListForTesting(const std::optional<QString>& text) {
    return SessionStore::decodeStringList(text);
  }
  static QString normalizeProductType(const QString& productType) {
    return SessionStore::normalizeProductType(productType);
  }

  // The sign-in client, for tests that check its settings.
  const HttpClient& authClientForTesting() const { return *httpClient(); }

 private:
  std::shared_ptr<HttpClient> httpClient() const;
  mutable std::shared_ptr<HttpClient> authClient_;
};
