#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "base/error_log_service.h"
#include "base/storage_problems.h"
#include "services/api/api_service.h"
#include "services/session/session_clock.h"
#include "services/session/auth_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"
#include "support/log_categories_on.h"
#include "support/run_task.h"
#include "support/test_jwt.h"

using kaveron::test::runTask;

namespace {

using Kind = StorageProblems::Kind;

// Storage this machine cannot write: each problem is said once, in the
// error log when that works, and sign-out never leaves a usable token
// without a word.
class StorageRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StorageProblems::instance().resetForTesting();
    ErrorLogService::instance().resetForTesting();
    ErrorLogService::instance().setFolderForTesting(folder.path() + "/Documents");
    runTask(ErrorLogService::instance().init());
    SessionTokens::instance().useStore(store);
  }
  void TearDown() override {
    Preferences::useFileForTesting(folder.path() + "/fine.ini");
    ErrorLogService::instance().resetForTesting();
  }

  QString errorLog() const {
    QFile file(folder.path() + "/Documents/error_log.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir folder;
  std::shared_ptr<MemoryTokenStore> store = std::make_shared<MemoryTokenStore>();
  SessionTokens& tokens = SessionTokens::instance();
};

TEST_F(StorageRefusalTest, PreferencesThatCannotBeSavedAreSaidOnce) {
  struct Case {
    const char* name;
    std::function<QString(const QString&)> prepare;  // gives the preferences file
    bool needsNonRoot;
  } cases[] = {
      {"its folder is a file",
       [](const QString& base) {
         QFile file(base + "/not-a-folder");
         (void)file.open(QIODevice::WriteOnly);
         return base + "/not-a-folder/preferences.ini";
       },
       false},
      {"its folder is read-only",
       [](const QString& base) {
         QDir(base).mkdir("locked");
         QFile::setPermissions(base + "/locked", QFile::ReadOwner | QFile::ExeOwner);
         return base + "/locked/preferences.ini";
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes anywhere
    StorageProblems::instance().resetForTesting();
    Preferences::useFileForTesting(c.prepare(folder.path()));
    Preferences::setString("printer_type", "network");
    Preferences::flush();
    EXPECT_EQ(Preferences::getString("printer_type"), QString("network")) << "this run still has it";
    ASSERT_TRUE(StorageProblems::instance().has(Kind::preferences));
    EXPECT_EQ(StorageProblems::instance().takeNotice(), StorageProblems::textOf(Kind::preferences));
    Preferences::setString("printer_type", "serial");
    Preferences::flush();
    EXPECT_EQ(StorageProblems::instance().takeNotice(), "") << "said once";
  }
  EXPECT_EQ(errorLog().count(StorageProblems::textOf(Kind::preferences)), ::geteuid() == 0 ? 1 : 2);
}

// The keyring removes nothing but takes writes: sign-out empties both
// entries, so nothing usable is left, and there is nothing to tell the user.
TEST_F(StorageRefusalTest, ASignOutTheKeyringWillNotDeleteLeavesEmptyEntries) {
  runTask(tokens.replaceSession("a1", "r1"));
  store->setRefusing(false, true);
  runTask(AuthService().logout());
  EXPECT_EQ(store->peek("access_token"), QString(""));
  EXPECT_EQ(store->peek("refresh_token"), QString(""));
  EXPECT_FALSE(StorageProblems::instance().has(Kind::keyringDelete));
  EXPECT_TRUE(errorLog().contains("Sign-out emptied \"refresh_token\""));

  // The next start finds no session in them.
  tokens.useStore(store);
  runTask(tokens.load());
  EXPECT_EQ(tokens.accessToken(), "");
  EXPECT_EQ(tokens.refreshToken(), "");
}

// A keyring that refuses writes and removals: the session lasts this run and
// says so; the earlier user's tokens it cannot remove are named at sign-out.
TEST_F(StorageRefusalTest, AKeyringThatRefusesEverythingIsNamedAtSignInAndSignOut) {
  runTask(store->write("access_token", "earlier-access"));
  runTask(store->write("refresh_token", "earlier-refresh"));
  store->setRefusing(true, true);
  runTask(tokens.replaceSession("a1", "r1"));
  EXPECT_EQ(tokens.accessToken(), "a1") << "kept for this run";
  EXPECT_EQ(StorageProblems::instance().takeNotice(), StorageProblems::textOf(Kind::keyring));

  runTask(AuthService().logout());
  EXPECT_EQ(tokens.accessToken(), "");
  EXPECT_EQ(tokens.refreshToken(), "");
  EXPECT_EQ(StorageProblems::instance().takeNotice(), StorageProblems::textOf(Kind::keyringDelete));
  EXPECT_TRUE(errorLog().contains(StorageProblems::textOf(Kind::keyringDelete)));
  EXPECT_FALSE(errorLog().contains("earlier-refresh")) << "never a token in the log";
}

// Locked at start (its unlock dialog dismissed): one question, and no
// further one for every key the session would write.
TEST_F(StorageRefusalTest, ALockedKeyringIsAskedOnceAtStart) {
  store->setFailing(true);
  runTask(tokens.load());
  EXPECT_EQ(store->readCount(), 1);
  runTask(tokens.replaceSession("a1", "r1"));
  runTask(tokens.updateTokens("a2", "r2"));
  EXPECT_EQ(store->writeCount(), 0);
  EXPECT_EQ(tokens.accessToken(), "a2");
  EXPECT_EQ(StorageProblems::instance().takeNotice(), StorageProblems::textOf(Kind::keyring));

  // Nothing stored: a missing access token asks nothing more either.
  auto empty = std::make_shared<MemoryTokenStore>();
  tokens.useStore(empty);
  runTask(tokens.load());
  EXPECT_EQ(empty->readCount(), 1);
}

QStringList* refusalLines = nullptr;
void captureRefusalMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (refusalLines) refusalLines->append(text);
}

// A session kept from an earlier run while the keyring was locked: the next
// user signs in and out on the locked keyring, which takes nothing and
// removes nothing. Once it is open again, the start that keeps no session
// removes the earlier user's tokens, and says so without their values.
TEST_F(StorageRefusalTest, AStartThatKeepsNoSessionRemovesTheTokensItFinds) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.*"};
  runTask(store->write("access_token", "earlier-access"));
  runTask(store->write("refresh_token", "earlier-refresh"));
  Preferences::setInt("session_last_active_at", SessionClock::nowMs());

  store->setFailing(true);  // the next run: locked
  tokens.useStore(store);
  EXPECT_FALSE(runTask(AuthService().isLoggedIn()));
  runTask(tokens.replaceSession("next-access", "next-refresh"));
  runTask(AuthService().logout());
  EXPECT_EQ(store->peek("access_token"), QString("earlier-access")) << "the locked keyring kept them";

  store->setFailing(false);  // unlocked, and the program starts again
  tokens.useStore(store);
  QStringList lines;
  refusalLines = &lines;
  const auto previous = qInstallMessageHandler(captureRefusalMessage);
  EXPECT_FALSE(runTask(AuthService().isLoggedIn()));
  qInstallMessageHandler(previous);
  refusalLines = nullptr;
  EXPECT_EQ(store->peek("access_token"), std::nullopt);
  EXPECT_EQ(store->peek("refresh_token"), std::nullopt);
  EXPECT_EQ(tokens.accessToken(), "");
  const QString all = lines.join('\n');
  EXPECT_TRUE(all.contains("[SessionTokens] Removing tokens that no session keeps: access_token, refresh_token"))
      << all.toStdString();
  EXPECT_FALSE(all.contains("earlier-")) << "never a token in the log";
  EXPECT_FALSE(errorLog().contains("earlier-"));
}

// Which starts remove what the keyring holds: only those with no session to
// keep. A session kept, one whose refresh failed (the server may answer on
// the next start) and a keyring that could not be read are left alone.
TEST_F(StorageRefusalTest, OnlyAStartWithNoSessionToKeepRemovesTokens) {
  const qint64 now = SessionClock::nowMs();
  const qint64 day = 24LL * 3600 * 1000;
  const QString expired = kaveron::test::jwtExpiringAt(now / 1000 - 60);
  const struct {
    const char* name;
    std::optional<QString> access;
    std::optional<QString> refresh;
    std::optional<qint64> lastActive;
    bool unreadable;
    bool kept;
    bool removed;
  } cases[] = {
      {"a session active yesterday", "a1", "r1", now - day, false, true, false},
      {"no session in the preferences", "a1", "r1", std::nullopt, false, false, true},
      {"idle for eight days", "a1", "r1", now - 8 * day, false, false, true},
      {"emptied by an earlier sign-out", "", "", now - day, false, false, true},
      {"an expired token whose refresh fails", expired, "r1", now - day, false, false, false},
      {"a keyring that cannot be read", "a1", "r1", std::nullopt, true, false, false},
      {"nothing stored", std::nullopt, std::nullopt, std::nullopt, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApiService::instance().resetForTesting();  // no owner slug: a refresh fails without a request
    Preferences::remove("owner_slug");
    auto keyring = std::make_shared<MemoryTokenStore>();
    if (c.access) runTask(keyring->write("access_token", *c.access));
    if (c.refresh) runTask(keyring->write("refresh_token", *c.refresh));
    if (c.lastActive) Preferences::setInt("session_last_active_at", *c.lastActive);
    else Preferences::remove("session_last_active_at");
    keyring->setFailing(c.unreadable);
    tokens.useStore(keyring);
    EXPECT_EQ(runTask(AuthService().isLoggedIn()), c.kept);
    keyring->setFailing(false);
    EXPECT_EQ(keyring->peek("access_token"), c.removed ? std::nullopt : c.access);
    EXPECT_EQ(keyring->peek("refresh_token"), c.removed ? std::nullopt : c.refresh);
    EXPECT_EQ(keyring->writeCount(), (c.access ? 1 : 0) + (c.refresh ? 1 : 0)) << "nothing written over them";
  }
}

TEST_F(StorageRefusalTest, AnErrorLogThatIsAFolderIsOffAndSaidSo) {
  ErrorLogService& log = ErrorLogService::instance();
  log.resetForTesting();
  QDir(folder.path()).mkpath("Docs/error_log.txt");
  log.setFolderForTesting(folder.path() + "/Docs");
  runTask(log.init());
  EXPECT_EQ(log.currentFilePath(), "");
  log.logError("lost", std::nullopt, "Zone");  // nothing raised, nothing written
  EXPECT_TRUE(StorageProblems::instance().has(Kind::errorLog));
  EXPECT_EQ(StorageProblems::instance().takeNotice(), StorageProblems::textOf(Kind::errorLog));
}

}  // namespace
