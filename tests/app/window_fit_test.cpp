/*
 * Checks that a window set up through WindowFit fits a 1280x800 screen at scale factors 1, 1.5 and
 * 2. The first test writes an offscreen-platform screen file. For each scale it reruns this binary
 * with only the disabled test selected, passing the scale through QT_SCALE_FACTOR and
 * KAVERON_WINDOW_FIT_SCALE. The child test checks the window and its frame against the available
 * geometry and that the sign-in button can be scrolled into view. It then signs in against a local
 * dev server and visits each shell tab, saving captures only when a screenshot folder is set.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app/window_fit.h"
#include "config/api_config.h"
#include "dev_server.h"
#include "navigation/navigator.h"
#include "navigation/navigator_key.h"
#include "screens/entry/login_screen.h"
#include "screens/ports/routes.h"
#include "screens/shell/main_screen.h"
#include "services/api/api_service.h"
#include "services/session/auth_service.h"
#include "services/session/preferences.h"
#include "support/run_task.h"
#include "support/screen_settle.h"
#include "theme/app_theme.h"
#include "widgets/progress_button.h"

namespace {

// Set only for the child processes: its presence lets the disabled test run, and its value names
// the scale in the capture files.
constexpr const char* kScaleVariable = "KAVERON_WINDOW_FIT_SCALE";

// The window as the program opens it on a 1280x800 till at 100 %, 150 % and
// 200 %: each run is a process of its own (the scale is fixed when the
// application starts), on an offscreen screen of that size with window
// frames, running the test below.
TEST(WindowFitTest, TheFirstWindowFitsA1280x800ScreenAtEveryScale) {
  QTemporaryDir folder;
  const QString config = folder.filePath("screen.json");
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"windowFrameMargins": true,
                 "screens": [{"name": "till", "x": 0, "y": 0, "width": 1280, "height": 800}]})");
  file.close();
  for (const char* scale : {"1", "1.5", "2"}) {
    SCOPED_TRACE(scale);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform takes the screen size and the window-frame setting from the file
    // written above.
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("QT_SCALE_FACTOR", scale);
    env.insert(kScaleVariable, scale);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=WindowFitTest.DISABLED_OpensWithinItsScreen"});
    // Waits up to 90 s; a child that runs longer fails the run here.
    ASSERT_TRUE(child.waitForFinished(90000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The output is checked as well as the exit code, because a skipped test also exits with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  }
}

void grabWindow(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("KAVERON_SCREENSHOT_DIR");
  // Without a screenshot folder, nothing is written.
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window.grab().save(
      QDir(folder).filePath(QStringLiteral("window_scale_%1_%2.png").arg(qEnvironmentVariable(kScaleVariable), name)));
}

// Run by the test above in a process of its own.
TEST(WindowFitTest, DISABLED_OpensWithinItsScreen) {
  // Run directly with no scale set, the test skips instead of measuring an unconfigured screen.
  if (qEnvironmentVariableIsEmpty(kScaleVariable)) GTEST_SKIP() << "runs in a child process only";
  const double scale = qEnvironmentVariable(kScaleVariable).toDouble();
  AppTheme::light().apply(*qApp);

  QWidget window;
  WindowFit::apply(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* nav = new Navigator(&window);
  layout->addWidget(nav);
  navigatorKey().attach(nav);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const QRect available = window.screen()->availableGeometry();
  // Available size is in device-independent pixels; at 1.5, for example, the screen reads as
  // qRound(853.3) x qRound(533.3), that is 853x533.
  EXPECT_EQ(available.size(), QSize(qRound(1280 / scale), qRound(800 / scale)));
  EXPECT_TRUE(available.contains(window.frameGeometry()))
      << "frame " << window.frameGeometry().width() << "x" << window.frameGeometry().height();
  EXPECT_LE(window.minimumHeight(), available.height());
  // The first size is compared only at scale 1, where logical and physical screen sizes agree.
  if (scale == 1) {
    EXPECT_EQ(window.size(), WindowFit::firstSize(QSize(1280, 800)));
  }

  // "Masuk" can be reached: the form scrolls to it inside the window.
  auto* login = new LoginScreen;
  nav->pushRoute(login);
  QCoreApplication::processEvents();
  QPushButton* submit = login->submitButton();
  auto* scroll = login->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  scroll->ensureWidgetVisible(submit);
  QCoreApplication::processEvents();
  // Maps the button's top-left corner into window coordinates, so the check covers the whole
  // button rectangle inside the window after scrolling.
  const QRect onWindow(submit->mapTo(&window, QPoint(0, 0)), submit->size());
  EXPECT_TRUE(window.rect().contains(onWindow));
  scroll->ensureWidgetVisible(login->findChild<QWidget*>("registerLink"));
  grabWindow(window, "login");

  // The shell and each of its tabs at this size.
  Preferences::clearForTesting();
  devserver::DevServer server;
  server.start();
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  AuthService auth;
  // Signs in as the dev server's demo owner before the shell is built.
  kaveron::test::runTask(auth.login(QString::fromLatin1(devserver::demo::kOwnerEmail),
                                    QString::fromLatin1(devserver::demo::kOwnerPassword)));
  auto* shell = qobject_cast<MainScreen*>(Routes::mainScreen());
  ASSERT_NE(shell, nullptr);
  nav->clearAndPushRoute(shell);
  const QStringList tabs = shell->visibleTabIds();
  for (int i = 0; i < tabs.size(); ++i) {
    shell->onTabChanged(i);
    // Waits until the tab has settled against the dev server before capturing it.
    kaveron::test::waitUntilSettled(window, server);
    grabWindow(window, tabs[i]);
  }
  // Puts back the shared state set above: the route stack, the navigator key, the API service and
  // the base URL override.
  nav->clearAndPushRoute(new QWidget);
  navigatorKey().attach(nullptr);
  ApiService::instance().resetForTesting();
  ApiConfig::setBaseUrlForTesting(std::nullopt);
}

}  // namespace
