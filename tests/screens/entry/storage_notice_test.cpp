/*
 * Tests that problems storing preferences or tokens are reported once, by snackbar, at the places
 * named in the class comment. The fixture resets the StorageProblems singleton so no notice
 * carries over between tests. It routes SessionTokens to a memory store whose refusal can be
 * switched on. Preferences are made unwritable by placing their file beneath a regular file.
 * TearDown moves preferences back to a writable path before the base teardown runs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/storage_problems.h"
#include "navigation/snack_bar_host.h"
#include "screens/entry/login_screen.h"
#include "screens/printer/printer_settings_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/session/memory_token_store.h"
#include "services/session/session_tokens.h"
#include "widgets/custom_input.h"
#include "widgets/progress_button.h"

namespace {

using Kind = StorageProblems::Kind;

// Where a machine that cannot keep things says so: the sign-in page, the
// shell after a sign-in, the sign-in page after sign-out, the printer
// settings. Each problem once.
class StorageNoticeTest : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    StorageProblems::instance().resetForTesting();
    SessionTokens::instance().useStore(store);
    nav.show();
  }
  void TearDown() override {
    // Points preferences back at a writable path inside the temporary folder.
    Preferences::useFileForTesting(folder.path() + "/fine.ini");
    SignedInFixture::TearDown();
  }

  QString snack() { return nav.snackBars().currentText(); }

  LoginScreen* openLogin() {
    auto* screen = new LoginScreen;
    nav.clearAndPushRoute(screen);
    QCoreApplication::processEvents();
    return screen;
  }

  void unwritablePreferences() {
    // Creates a regular file so that a path beneath it cannot be a folder, which makes writing the
    // preferences fail.
    QFile file(folder.path() + "/a-file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    Preferences::useFileForTesting(folder.path() + "/a-file/preferences.ini");
    // A write attempt is needed for the problem to be recorded.
    Preferences::setString("probe", "x");
  }

  QTemporaryDir folder;
  std::shared_ptr<MemoryTokenStore> store = std::make_shared<MemoryTokenStore>();
};

TEST_F(StorageNoticeTest, TheSignInPageSaysPreferencesCannotBeKeptOnce) {
  unwritablePreferences();
  openLogin();
  ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
  EXPECT_EQ(snack(), StorageProblems::textOf(Kind::preferences));
  nav.snackBars().hideCurrent();
  openLogin();
  // The second sign-in page shows nothing, because each problem is reported once.
  EXPECT_EQ(snack(), "") << "said once";
}

TEST_F(StorageNoticeTest, ASignInWhoseTokensTheKeyringRefusesSaysTheSessionEndsWithTheProgram) {
  // The memory store is switched to refusing before the sign-in that would save tokens.
  store->setRefusing(true, true);
  LoginScreen* screen = openLogin();
  screen->emailInput()->setText(devserver::demo::kCashierEmail);
  screen->passwordInput()->setText(devserver::demo::kCashierPassword);
  screen->submitButton()->click();
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "MainScreen"; }));
  EXPECT_EQ(snack(), StorageProblems::textOf(Kind::keyring));
}

TEST_F(StorageNoticeTest, ASignOutThatLeavesTokensBehindSaysSoOnTheSignInPage) {
  signIn(devserver::demo::kCashierEmail, devserver::demo::kCashierPassword);
  store->setRefusing(true, true);
  kaveron::test::runTask(AuthService().logout());
  openLogin();
  ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
  EXPECT_EQ(snack(), StorageProblems::textOf(Kind::keyringDelete));
  // What stays readable is named; the memory copy serves nobody.
  EXPECT_EQ(SessionTokens::instance().refreshToken(), "");
}

TEST_F(StorageNoticeTest, ThePrinterSettingsSayAChoiceWillNotSurviveARestart) {
  signIn();
  unwritablePreferences();
  nav.clearAndPushRoute(new PrinterSettingsScreen);
  ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
  EXPECT_EQ(snack(), StorageProblems::textOf(Kind::preferences));
}

}  // namespace
