/*
 * Points the test process at a throw-away home folder and an in-memory token store, and runs the
 * tests with a last flush of deferred deletions.
 */
#include "test_app_setup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"

namespace kaveron::test {

void prepareTestEnvironment() {
  // Static, so the folder lives as long as the process and every path below stays inside it.
  static QTemporaryDir home;
  // Test mode sends QStandardPaths to test locations instead of the user's own.
  QStandardPaths::setTestModeEnabled(true);
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
  QDir(home.path()).mkpath("Documents");
  QCoreApplication::setOrganizationName("KaveronTest");
  QCoreApplication::setApplicationName("kaveron-tests");
  Preferences::useFileForTesting(home.path() + "/preferences.ini");
  // Never the developer's real keychain; the keychain's own test names a
  // throw-away service of its own.
  SessionTokens::instance().useStore(std::make_shared<MemoryTokenStore>());
}

int runAllTests() {
  const int status = RUN_ALL_TESTS();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}

}  // namespace kaveron::test
