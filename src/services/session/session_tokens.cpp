#include "services/session/session_tokens.h"

#include <QDebug>

#include "base/log_categories.h"
#include "services/session/keychain_token_store.h"
#include "services/session/reporting_token_store.h"

namespace {

void tokensDiag(const QString& text) { qCDebug(lcSession).noquote() << "[SessionTokens] " + text; }

}  // namespace

// Held for one storage operation: its turn comes once every earlier one is
// done, and it is done when this goes, whatever happened in between.
struct SessionTokens::StoreTurn {
  explicit StoreTurn(SessionTokens& owner) : tokens(owner), number(++owner.turnsTaken_) {}
  ~StoreTurn() {
    ++tokens.turnsDone_;
    tokens.turnDone_.release();
  }
  StoreTurn(const StoreTurn&) = delete;
  StoreTurn& operator=(const StoreTurn&) = delete;
  bool isDue() const { return tokens.turnsDone_ + 1 == number; }

  SessionTokens& tokens;
  const quint64 number;
};

SessionTokens& SessionTokens::instance() {
  static SessionTokens tokens;
  return tokens;
}

SessionTokens::SessionTokens()
    : store_(std::make_shared<ReportingTokenStore>(std::make_shared<KeychainTokenStore>())) {}

void SessionTokens::useStore(std::shared_ptr<TokenStore> store) {
  store_ = std::make_shared<ReportingTokenStore>(std::move(store));
  storageRead_ = false;
  found_.clear();
  loading_ = false;
  loadDone_.release();
  access_.clear();
  refresh_.clear();
  loaded_ = false;
  ++generation_;
  ++epoch_;
}

TokenStore& SessionTokens::store() { return *store_; }

QCoro::Task<> SessionTokens::load() {
  // A second caller while the keychain answers waits for the same read.
  while (loading_) co_await loadDone_.wait();
  if (loaded_) co_return;
  loaded_ = true;
  loading_ = true;
  const quint64 started = generation_;
  // Hold the storage: a test may swap it while the keychain answers.
  auto store = store_;
  std::optional<QString> access;
  std::optional<QString> refresh;
  try {
    access = co_await store->read(kAccessTokenKey);
    // Without an access token there is no session to keep, and a keyring
    // that is locked would only ask to be unlocked a second time.
    if (access) refresh = co_await store->read(kRefreshTokenKey);
  } catch (const TokenStoreError& e) {
    tokensDiag(QString("Stored session could not be read: ") + e.what());
    loading_ = false;
    loadDone_.release();
    co_return;
  }
  loading_ = false;
  loadDone_.release();
  storageRead_ = true;
  found_.clear();
  if (access) found_ << QString::fromLatin1(kAccessTokenKey);
  if (refresh) found_ << QString::fromLatin1(kRefreshTokenKey);
  foundInEpoch_ = epoch_;
  // A sign-in that finished while the keychain was read wins.
  if (started != generation_) co_return;
  access_ = access.value_or(QString());
  refresh_ = refresh.value_or(QString());
}

void SessionTokens::beginSession() { ++epoch_; }

QCoro::Task<> SessionTokens::replaceSession(QString accessToken, QString refreshToken) {
  beginSession();
  co_await replaceTokens(std::move(accessToken), std::move(refreshToken));
}

QCoro::Task<> SessionTokens::replaceTokens(QString accessToken, QString refreshToken) {
  ++generation_;
  loaded_ = true;
  co_await writeThrough(std::move(accessToken), std::move(refreshToken));
}

QCoro::Task<> SessionTokens::updateTokens(QString accessToken, QString refreshToken) {
  co_await writeThrough(std::move(accessToken), std::move(refreshToken));
}

QCoro::Task<> SessionTokens::writeThrough(QString accessToken, QString refreshToken) {
  access_ = accessToken;
  refresh_ = refreshToken;
  auto store = store_;
  const StoreTurn turn(*this);
  while (!turn.isDue()) co_await turnDone_.wait();
  // The memory copy already serves this run. When the keychain refuses, the
  // session still works until the program closes; the next start asks for a
  // new sign-in. No value is ever written to a plain file instead.
  try {
    co_await store->write(kAccessTokenKey, accessToken);
    co_await store->write(kRefreshTokenKey, refreshToken);
  } catch (const TokenStoreError& e) {
    tokensDiag(QString("Session kept for this run only: ") + e.what());
  }
}

QCoro::Task<> SessionTokens::removeLeftovers() {
  co_await load();
  // A keyring that could not be read is not asked again (it would ask to be
  // unlocked once more); a session begun since the load is not a leftover.
  if (!storageRead_ || found_.isEmpty() || epoch_ != foundInEpoch_) co_return;
  tokensDiag("Removing tokens that no session keeps: " + found_.join(", "));
  found_.clear();
  co_await clear();
}

QCoro::Task<> SessionTokens::clear() {
  ++generation_;
  ++epoch_;
  loaded_ = true;
  access_.clear();
  refresh_.clear();
  auto store = store_;
  const StoreTurn turn(*this);
  while (!turn.isDue()) co_await turnDone_.wait();
  try {
    co_await store->remove(kAccessTokenKey);
  } catch (const TokenStoreError& e) {
    tokensDiag(QString("Sign-out could not remove a token: ") + e.what());
  }
  try {
    co_await store->remove(kRefreshTokenKey);
  } catch (const TokenStoreError& e) {
    tokensDiag(QString("Sign-out could not remove a token: ") + e.what());
  }
}
