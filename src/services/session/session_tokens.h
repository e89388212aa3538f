#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

#include "base/shared_wait.h"
#include "services/session/token_store.h"

// The session's two secrets, "access_token" and "refresh_token". The
// protected storage is slow (the keychain answers over D-Bus or a system
// call), so a memory copy serves every request and each change is written
// through to the storage. The copy is loaded once at start-up.
//
// Two counters tell work that started earlier whether it still belongs:
// - the epoch is the session itself: a sign-in starts a new one, a sign-out
//   ends it. An answer of an earlier epoch is dropped unread (the shared
//   client does that for every request), so nothing of an ended session
//   writes the preferences, the tokens or the screen of the next one;
// - the generation is the token pair: it also changes when an outlet switch
//   hands out new tokens, so a refresh of the replaced pair stores nothing.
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
  quint64 epoch() const { return epoch_; }

  // Sign-in: whatever session there was has ended; a new epoch starts.
  void beginSession();
  // beginSession() with the new session's tokens.
  QCoro::Task<> replaceSession(QString accessToken, QString refreshToken);
  // New tokens for the same session (an outlet switch): a new generation.
  QCoro::Task<> replaceTokens(QString accessToken, QString refreshToken);
  // A refresh of the current session: same generation.
  QCoro::Task<> updateTokens(QString accessToken, QString refreshToken);
  // Sign-out: removes both tokens; the session's epoch is over.
  QCoro::Task<> clear();
  // A start that keeps no session: when the load read the storage and found
  // a token there, both are removed (and the log says so, naming the keys,
  // never a value). They belong to no one signed in here: left, an earlier
  // user's tokens would outlast the next user's sign-in and sign-out on a
  // keyring that refused to change then.
  QCoro::Task<> removeLeftovers();

 private:
  SessionTokens();
  QCoro::Task<> writeThrough(QString accessToken, QString refreshToken);

  // Writes and removals reach the storage one after another, in the order
  // they were asked for, however long each takes: a sign-out while an outlet
  // switch's tokens are still being written removes them after, not before.
  struct StoreTurn;

  std::shared_ptr<TokenStore> store_;
  QString access_;
  QString refresh_;
  bool loaded_ = false;
  bool loading_ = false;
  // What the load found: the storage answered, and which keys it held
  // (empty entries included: an emptied pair is still an earlier session's).
  bool storageRead_ = false;
  QStringList found_;
  quint64 foundInEpoch_ = 0;
  SharedWait loadDone_;
  quint64 generation_ = 0;
  quint64 epoch_ = 0;
  quint64 turnsTaken_ = 0;
  quint64 turnsDone_ = 0;
  SharedWait turnDone_;
};
