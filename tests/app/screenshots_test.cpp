/*
 * Renders each entry screen (splash, sign-in with and without validation errors, both update
 * dialogs, registration and pending registration) into PNG files, once per width at a fixed height
 * of 800. Each capture gets a fresh, shown Navigator at that size. The splash's hooks are given
 * coroutines that do not finish within the run, so it stays in place and its animation can be
 * pinned at its end. grab waits for the window to be exposed and flushes pending events before
 * saving.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QCoroTimer>
#include <QTest>

#include "app/splash_screen.h"
#include "navigation/navigator.h"
#include "screens/entry/login_screen.h"
#include "screens/entry/register_screen.h"
#include "screens/entry/registration_pending_screen.h"
#include "theme/app_theme.h"
#include "widgets/custom_input.h"
#include "widgets/update_required_dialog.h"

// Renders the first screens at the three reference widths into the folder
// named by KAVERON_SCREENSHOT_DIR. Off by default; run it with
// --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'.
namespace {

// Waits an hour before answering, so the splash's session check stays pending through the whole
// capture and the splash does not route away.
QCoro::Task<bool> never() {
  co_await QCoro::sleepFor(std::chrono::hours(1));
  co_return false;
}
QCoro::Task<AppUpdateInfo> noUpdate() { co_return AppUpdateInfo::noUpdate(); }
// Ignores the requested duration and sleeps an hour, so the splash's minimum time does not end
// during the test.
QCoro::Task<> longDelay(std::chrono::milliseconds) { co_await QCoro::sleepFor(std::chrono::hours(1)); }

// The file is named from the screen name and the navigator's current width; for example, login at
// 800 wide is saved as login_800.png.
void grab(Navigator& nav, const QString& folder, const QString& name) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  nav.grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(name).arg(nav.width())));
}

}  // namespace

TEST(Screens, DISABLED_Screenshots) {
  const QString folder = qEnvironmentVariable("KAVERON_SCREENSHOT_DIR");
  ASSERT_FALSE(folder.isEmpty());
  QDir().mkpath(folder);
  AppTheme::light().apply(*qApp);

  for (int width : {400, 800, 1280}) {
    const int height = 800;
    {
      Navigator nav;
      nav.resize(width, height);
      nav.show();
      SplashScreen::Hooks hooks;
      hooks.sessionCheck = [] { return never(); };
      hooks.versionCheck = [] { return noUpdate(); };
      hooks.delay = [](std::chrono::milliseconds d) { return longDelay(d); };
      auto* splash = new SplashScreen(hooks);
      nav.pushRoute(splash);
      splash->setAnimationProgress(1.0);
      grab(nav, folder, "splash");
    }
    {
      Navigator nav;
      nav.resize(width, height);
      nav.show();
      auto* login = new LoginScreen;
      nav.pushRoute(login);
      grab(nav, folder, "login");
      login->validate();
      grab(nav, folder, "login_errors");

      AppUpdateInfo mandatory;
      mandatory.mustUpdate = true;
      mandatory.latestVersion = "2.0.0";
      mandatory.currentVersion = "1.0.0";
      // Each dialog handle is closed before the next dialog opens, so every capture shows a single
      // dialog over the sign-in screen.
      auto blocking = nav.openDialog(new UpdateRequiredDialog(mandatory), DialogOptions{false});
      grab(nav, folder, "update_mandatory");
      blocking.close();

      AppUpdateInfo optional;
      optional.updateAvailable = true;
      optional.latestVersion = "1.2.0";
      optional.currentVersion = "1.0.0";
      optional.releaseNotes = "- Cetak struk lebih cepat\n- Perbaikan sinkronisasi stok\n- Tampilan laporan baru";
      auto later = nav.openDialog(new UpdateRequiredDialog(optional));
      grab(nav, folder, "update_optional");
      later.close();
    }
    {
      Navigator nav;
      nav.resize(width, height);
      nav.show();
      // A plain widget under the registration screen means that screen is not the first route when
      // it is captured.
      nav.pushRoute(new QWidget);
      auto* reg = new RegisterScreen;
      nav.pushRoute(reg);
      reg->businessName()->setText("Toko Sembako Jaya");
      grab(nav, folder, "register");
    }
    {
      Navigator nav;
      nav.resize(width, height);
      nav.show();
      nav.pushRoute(new QWidget);
      RegistrationPendingResult result;
      result.registrationNo = "REG-2026-000123";
      result.businessName = "Toko Sembako Jaya";
      result.slug = "toko-sembako-jaya";
      result.status = "pending";
      nav.pushRoute(new RegistrationPendingScreen(result));
      grab(nav, folder, "pending");
    }
  }
}
