#pragma once

#include "services/session/token_store.h"

// Protected storage through QtKeychain: the Credential Manager on Windows,
// the Secret Service on Linux. The insecure plain-file fallback stays off, so
// a machine without a keychain stores nothing rather than a readable secret.
class KeychainTokenStore : public TokenStore {
 public:
  // The service name groups our entries in the keychain; tests use their own.
  explicit KeychainTokenStore(QString service = defaultService());

  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

  static QString defaultService() { return QStringLiteral("KaveronPOS"); }
  const QString& service() const { return service_; }

 private:
  QString service_;
};
