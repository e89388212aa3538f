#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "screens/shell/about_screen.h"
#include "screens/shell/main_screen.h"
#include "screens/shell/settings_screen.h"
#include "screens/shell/store_profile_screen.h"
#include "shell_test_fixture.h"
#include "theme/app_theme.h"
#include "widgets/network_logo.h"
#include "support/screenshot_folder.h"

// Renders the shell and its pages to PNG files for a look by eye. Runs only
// when KAVERON_SCREENSHOT_DIR names the folder to write to.
namespace {

using namespace std::chrono_literals;

class ShellScreenshots : public SignedInFixture {
 protected:
  void SetUp() override {
    // The skip comes before the base SetUp, so when no folder is named no server starts and no
    // sign-in happens.
    if (!shots.open()) GTEST_SKIP() << kaveron::test::ScreenshotFolder::kSkipReason;
    SignedInFixture::SetUp();
    const std::string logo = server.baseUrl() + devserver::kStoreLogoPath;
    server.state().write([&](devserver::StoreData& d) { d.tenant(devserver::demo::kOwnerSlug)->logo = logo; });
    // openShell waits for exactly this count of 7, so the figure here and the one there must
    // change together.
    devserver::setPendingClaimCount(server, devserver::demo::kOwnerSlug, 7);
    // Both optional modules, so every settings entry shows.
    server.state().setTenantModules(devserver::demo::kOwnerSlug, {"loyalty", "kitchen", "laundry"});
    signIn();
  }

  // ASSERT inside a helper returns only from the helper, so the calling loop goes on after a
  // failed save and the failure is still recorded.
  void shoot(const QString& name) { ASSERT_TRUE(shots.saveSettled(nav, server, name)); }

  MainScreen* openShell(int width, int height = 800) {
    // The blank route drops any shell left from the previous width before the window is resized
    // and a new shell is built.
    nav.clearAndPushRoute(new QWidget);
    nav.resize(width, height);
    nav.show();
    MainScreen::Options o;
    // Hour-long intervals keep the session check and the claim poll from firing while shots are
    // taken.
    o.sessionCheckInterval = 1h;
    o.claimPollInterval = 1h;
    auto* shell = new MainScreen(o);
    nav.clearAndPushRoute(shell);
    waitFor([&] { return shell->pendingClaims() == 7 && !shell->outletName().isEmpty(); });
    return shell;
  }

  kaveron::test::ScreenshotFolder shots;
};

TEST_F(ShellScreenshots, EveryTabAtEveryWidth) {
  for (int width : {400, 800, 1280, 1600}) {
    MainScreen* shell = openShell(width);
    // The tab ids are read from the shell built for this width, and onTabChanged takes an index
    // into that list.
    const QStringList ids = shell->visibleTabIds();
    for (int i = 0; i < ids.size(); ++i) {
      shell->onTabChanged(i);
      shoot(QStringLiteral("shell-%1-%2").arg(width).arg(ids[i]));
    }
  }
}

// A snack bar over the shell: whole at every width, above the phone's tab bar.
TEST_F(ShellScreenshots, SnackBarAtEveryWidth) {
  for (int width : {400, 800, 1280}) {
    // Windows narrower than 600 get a height of 860, the others 800: 400 gives 860, while 800 and
    // 1280 give 800.
    openShell(width, width < 600 ? 860 : 800);
    nav.showSnackBar(QStringLiteral("Pesanan ditambahkan"), SnackKind::Success);
    shoot(QStringLiteral("snack-%1-short").arg(width));
    // Clearing after each shot leaves only one snack bar in the next capture.
    nav.snackBars().clear();
    nav.showSnackBar(
        QStringLiteral("Stok habis, produk ini tidak dapat ditambahkan ke keranjang sampai stok diperbarui"),
        SnackKind::Error);
    shoot(QStringLiteral("snack-%1-long").arg(width));
    nav.snackBars().clear();
  }
}

TEST_F(ShellScreenshots, SheetsDialogsAndPages) {
  for (int width : {400, 1280}) {
    MainScreen* shell = openShell(width, width < 600 ? 860 : 800);
    // Moves to the tab at index 4, then waits on the settings screen until its two outlets are
    // listed.
    shell->onTabChanged(4);
    SettingsScreen* settings = shell->settingsScreen();
    waitFor([&] { return settings->outlets().size() == 2; });
    shoot(QStringLiteral("settings-%1").arg(width));

    settings->showOutletSwitcher();
    shoot(QStringLiteral("outlet-sheet-%1").arg(width));
    // The sheet is closed so that it does not cover the logout dialog in the next shot.
    settings->outletSheet().close();

    QTest::mouseClick(settings->logoutButton(), Qt::LeftButton);
    shoot(QStringLiteral("logout-dialog-%1").arg(width));
    // maybePop dismisses the dialog that the logout click opened, without confirming it.
    nav.maybePop();

    auto* profile = new StoreProfileScreen;
    nav.pushRoute(profile);
    // Waits for the page and for its logo fetch, so the shot shows the image and not a half-loaded
    // page.
    waitFor([&] { return !profile->isLoading() && profile->logo() && !profile->logo()->isLoading(); });
    shoot(QStringLiteral("store-profile-%1").arg(width));
    nav.maybePop();

    // A single 500 on /tenant is spent on this page's load alone, so later pages load normally.
    server.script("GET", "/tenant", devserver::Fault::reply(500, {{"message", "x"}}), 1);
    auto* failed = new StoreProfileScreen;
    nav.pushRoute(failed);
    waitFor([&] { return !failed->isLoading(); });
    shoot(QStringLiteral("store-profile-error-%1").arg(width));
    nav.maybePop();

    nav.pushRoute(new AboutScreen);
    shoot(QStringLiteral("about-%1").arg(width));
    nav.maybePop();
  }
}

}  // namespace

// The cashier tab while the outlet is unknown: the profile could not be read.
TEST_F(ShellScreenshots, UnknownOutletAtEveryWidth) {
  for (int width : {400, 800, 1280}) {
    Preferences::remove("outlet_id");
    Preferences::remove("outlet_name");
    server.script("GET", "/auth/me", devserver::Fault::reply(503, {{"message", "sibuk"}}), 1);
    nav.clearAndPushRoute(new QWidget);
    nav.resize(width, 800);
    nav.show();
    MainScreen::Options o;
    o.sessionCheckInterval = 1h;
    o.claimPollInterval = 1h;
    // With one profile attempt, the single scripted 503 on /auth/me is enough to leave the outlet
    // Unknown.
    o.profileAttempts = 1;
    auto* shell = new MainScreen(o);
    nav.clearAndPushRoute(shell);
    ASSERT_TRUE(waitFor([&] { return shell->controller().outletState() == ShellController::OutletState::Unknown; }));
    shoot(QStringLiteral("shell-%1-outlet-unknown").arg(width));
  }
}
