#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include "services/app/shared_wait.h"
#include "services/session/token_store.h"

// The session's two secrets, "access_token" and "refresh_token". The
// protected storage is slow (the keychain answers over D-Bus or a system
// call), so a memory copy serves every request and each change is written
// through to the storage. The copy is loaded once at start-up.
//
// The generation changes whenever a session is replaced or removed (sign-in,
// outlet switch, sign-out). Work that started under one generation and
// finishes under another (a late refresh answer, a late response) must write
// nothing, or it would put tokens back into a signed-out store or over the
// next user's session.
class SessionTokens {
 public:
  static SessionTokens& instance();

  static constexpr const char* kAccessTokenKey = "access_token";
  static constexpr const char* kRefreshTokenKey = "refresh_token";

  // Start-up puts the keychain here, unit tests a memory store. Forgets the
  // memory copy: the next load reads the new storage.
  void useStore(std::shared_ptr<TokenStore> store);
  TokenStore& store();

  // Reads both tokens from the storage once; later calls return at once. A
  // storage that cannot be read leaves the session signed out.
  QCoro::Task<> load();
  bool isLoaded() const { return loaded_; }

  QString accessToken() const { return access_; }
  QString refreshToken() const { return refresh_; }

  quint64 generation() const { return generation_; }

  // A new session (sign-in, outlet switch): starts a new generation.
  QCoro::Task<> replaceSession(QString accessToken, QString refreshToken);
  // A refresh of the current session: same generation.
  QCoro::Task<> updateTokens(QString accessToken, QString refreshToken);
  // Sign-out: removes both tokens and starts a new generation.
  QCoro::Task<> clear();

 private:
  SessionTokens();
  QCoro::Task<> writeThrough(QString accessToken, QString refreshToken);

  std::shared_ptr<TokenStore> store_;
  QString access_;
  QString refresh_;
  bool loaded_ = false;
  bool loading_ = false;
  SharedWait loadDone_;
  quint64 generation_ = 0;
};
