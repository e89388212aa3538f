#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "services/session/keychain_token_store.h"
#include "services/session/memory_token_store.h"
#include "services/session/session_tokens.h"
#include "support/run_task.h"

using kaveron::test::runTask;

namespace {

// The same contract for every store: absent until written, overwrite,
// removal, and removal of what is not there.
void checkStoreContract(TokenStore& store) {
  EXPECT_EQ(runTask(store.read("access_token")), std::nullopt);
  runTask(store.write("access_token", "header.payload.signature"));
  runTask(store.write("refresh_token", "refresh-1"));
  EXPECT_EQ(runTask(store.read("access_token")), QString("header.payload.signature"));
  runTask(store.write("access_token", "second"));
  EXPECT_EQ(runTask(store.read("access_token")), QString("second"));
  runTask(store.remove("access_token"));
  EXPECT_EQ(runTask(store.read("access_token")), std::nullopt);
  EXPECT_EQ(runTask(store.read("refresh_token")), QString("refresh-1"));
  EXPECT_NO_THROW(runTask(store.remove("access_token")));
  runTask(store.remove("refresh_token"));
}

TEST(TokenStoreTest, MemoryStoreContract) {
  MemoryTokenStore store;
  checkStoreContract(store);
}

bool sessionBusExists() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

// Runs against the real Secret Service (scripts/test starts a private bus
// with an unlocked throw-away keyring). Only a machine without any session
// bus skips it; a bus without a working keychain is a failure.
TEST(TokenStoreTest, KeychainStoreAgainstSecretService) {
  if (!sessionBusExists()) GTEST_SKIP() << "no D-Bus session bus, so no Secret Service to store secrets in";
  const QString service = "KaveronPOS-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  KeychainTokenStore store(service);
  checkStoreContract(store);

  // What one run writes through, the next start reads back.
  auto first = std::make_shared<KeychainTokenStore>(service);
  SessionTokens& tokens = SessionTokens::instance();
  tokens.useStore(first);
  runTask(tokens.replaceSession("access-from-sign-in", "refresh-from-sign-in"));
  tokens.useStore(std::make_shared<KeychainTokenStore>(service));
  EXPECT_EQ(tokens.accessToken(), QString());
  runTask(tokens.load());
  EXPECT_EQ(tokens.accessToken(), QString("access-from-sign-in"));
  EXPECT_EQ(tokens.refreshToken(), QString("refresh-from-sign-in"));
  runTask(tokens.clear());
  EXPECT_EQ(runTask(store.read("access_token")), std::nullopt);
  EXPECT_EQ(runTask(store.read("refresh_token")), std::nullopt);
  tokens.useStore(std::make_shared<MemoryTokenStore>());
}

class SessionTokensTest : public ::testing::Test {
 protected:
  void SetUp() override { SessionTokens::instance().useStore(store); }
  std::shared_ptr<MemoryTokenStore> store = std::make_shared<MemoryTokenStore>();
  SessionTokens& tokens = SessionTokens::instance();
};

TEST_F(SessionTokensTest, LoadsOnceAndServesReadsFromMemory) {
  runTask(store->write("access_token", "a1"));
  runTask(store->write("refresh_token", "r1"));
  runTask(tokens.load());
  runTask(tokens.load());
  EXPECT_EQ(store->readCount(), 2);  // both keys, once
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tokens.accessToken(), QString("a1"));
  EXPECT_EQ(store->readCount(), 2);
  EXPECT_EQ(tokens.refreshToken(), QString("r1"));
}

TEST_F(SessionTokensTest, WritesThroughAndCountsGenerations) {
  const quint64 g0 = tokens.generation();
  runTask(tokens.replaceSession("a1", "r1"));
  const quint64 g1 = tokens.generation();
  EXPECT_NE(g1, g0);
  EXPECT_EQ(store->peek("access_token"), QString("a1"));
  runTask(tokens.updateTokens("a2", "r2"));
  EXPECT_EQ(tokens.generation(), g1) << "a refresh keeps the session";
  EXPECT_EQ(store->peek("access_token"), QString("a2"));
  EXPECT_EQ(store->peek("refresh_token"), QString("r2"));
  runTask(tokens.clear());
  EXPECT_NE(tokens.generation(), g1);
  EXPECT_EQ(tokens.accessToken(), QString());
  EXPECT_EQ(store->peek("access_token"), std::nullopt);
  EXPECT_EQ(store->peek("refresh_token"), std::nullopt);
}

// The epoch is the session: a sign-in starts one and a sign-out ends it; new
// tokens of the same session (an outlet switch, a refresh) keep it.
TEST_F(SessionTokensTest, OnlySignInAndSignOutEndTheSession) {
  runTask(tokens.replaceSession("a1", "r1"));
  const quint64 signedIn = tokens.epoch();
  const quint64 generation = tokens.generation();
  runTask(tokens.replaceTokens("a2", "r2"));
  EXPECT_EQ(tokens.epoch(), signedIn) << "an outlet switch";
  EXPECT_NE(tokens.generation(), generation) << "but a refresh of the old pair stores nothing";
  runTask(tokens.updateTokens("a3", "r3"));
  EXPECT_EQ(tokens.epoch(), signedIn) << "a refresh";
  runTask(tokens.clear());
  const quint64 signedOut = tokens.epoch();
  EXPECT_NE(signedOut, signedIn);
  tokens.beginSession();
  EXPECT_NE(tokens.epoch(), signedOut) << "the next sign-in";
}

TEST_F(SessionTokensTest, RefusingStorageKeepsTheSessionForThisRunOnly) {
  store->setFailing(true);
  EXPECT_NO_THROW(runTask(tokens.replaceSession("a1", "r1")));
  EXPECT_EQ(tokens.accessToken(), QString("a1"));
  EXPECT_NO_THROW(runTask(tokens.clear()));
  EXPECT_EQ(tokens.accessToken(), QString());

  // A store that cannot be read at start-up leaves the session signed out.
  auto unreadable = std::make_shared<MemoryTokenStore>();
  runTask(unreadable->write("access_token", "a1"));
  unreadable->setFailing(true);
  tokens.useStore(unreadable);
  EXPECT_NO_THROW(runTask(tokens.load()));
  EXPECT_EQ(tokens.accessToken(), QString());
}

}  // namespace
