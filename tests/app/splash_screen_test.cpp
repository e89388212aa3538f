/*
 * Drives SplashScreen through injected hooks. FakeTimers makes every requested delay wait until
 * the test fires it, the session and version checks answer at once or throw, and the main and
 * login screens are plain widgets told apart by object name. runSplash pushes the splash and
 * settles events. It then fires the delay as many times as the case needs, checking before each
 * fire that the splash is still current, and reports the page reached, the delays requested and
 * how often the update was presented. A second test pins the entrance animation's values at chosen
 * progress points.
 */
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QTest>

#include <stdexcept>

#include "app/splash_screen.h"
#include "navigation/navigator.h"

namespace {

// Stands in for the timers: every delay waits until the test fires it.
class FakeTimers : public QObject {
  Q_OBJECT
 public:
  // Durations in request order; runSplash copies them into the outcome to compare against each
  // case's expected list.
  std::vector<std::chrono::milliseconds> requested;
  void fire() {
    emit fired();
    // Several event-loop passes let the coroutines resumed by fired run on to their next
    // suspension, or to their end, before the test looks.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
 signals:
  void fired();
};

QCoro::Task<> fakeDelay(FakeTimers* timers, std::chrono::milliseconds duration) {
  timers->requested.push_back(duration);
  // Records the duration and resumes only on the next fire, whatever duration was asked for.
  co_await qCoro(timers, &FakeTimers::fired);
}

QCoro::Task<bool> answerSession(bool valid) { co_return valid; }
QCoro::Task<bool> failSession() {
  // Throws from the coroutine body, so the splash sees a session check that fails instead of
  // answering.
  throw std::runtime_error("keychain locked");
  co_return false;
}
QCoro::Task<AppUpdateInfo> answerVersion(AppUpdateInfo info) { co_return info; }

QWidget* named(const char* name) {
  auto* w = new QWidget;
  w->setObjectName(name);
  return w;
}

struct Outcome {
  QString page;
  std::vector<std::chrono::milliseconds> delays;
  int presented = 0;
};

Outcome runSplash(std::function<QCoro::Task<bool>()> session, int firesNeeded) {
  Navigator nav;
  nav.resize(800, 600);
  FakeTimers timers;
  Outcome outcome;
  AppUpdateInfo update;
  // With mustUpdate set, presentUpdate's expectation holds whenever it is called; the failing case
  // expects it not to be called at all.
  update.mustUpdate = true;
  SplashScreen::Hooks hooks;
  hooks.sessionCheck = std::move(session);
  hooks.versionCheck = [update] { return answerVersion(update); };
  hooks.delay = [&timers](std::chrono::milliseconds d) { return fakeDelay(&timers, d); };
  hooks.mainScreen = [] { return named("main"); };
  hooks.loginScreen = [] { return named("login"); };
  hooks.presentUpdate = [&outcome](AppUpdateInfo info) {
    EXPECT_TRUE(info.mustUpdate);
    ++outcome.presented;
  };
  auto* splash = new SplashScreen(hooks);
  splash->setObjectName("splash");
  nav.pushRoute(splash);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  // The failing case needs two fires, one for each 3000 ms delay it requests, before it reaches
  // sign-in; the other cases need one.
  for (int i = 0; i < firesNeeded; ++i) {
    // Nothing moves before the delay is over, whatever the checks answered.
    EXPECT_EQ(nav.currentContext()->objectName(), "splash");
    timers.fire();
  }
  outcome.page = nav.currentContext()->objectName();
  outcome.delays = timers.requested;
  // Depth 1 shows the next page replaced the splash instead of being pushed on top of it.
  EXPECT_EQ(nav.depth(), 1);
  return outcome;
}

}  // namespace

TEST(SplashScreen, RoutesByTheSessionCheckAfterItsMinimumTime) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    std::function<QCoro::Task<bool>()> session;
    int fires;
    const char* page;
    std::vector<milliseconds> delays;
    int presented;
  };
  const Case cases[] = {
      {"valid session", [] { return answerSession(true); }, 1, "main", {milliseconds(3000)}, 1},
      {"no token", [] { return answerSession(false); }, 1, "login", {milliseconds(3000)}, 1},
      {"failing check: 3 s more, sign-in, no update dialog",
       [] { return failSession(); },
       2,
       "login",
       {milliseconds(3000), milliseconds(3000)},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = runSplash(c.session, c.fires);
    EXPECT_EQ(outcome.page, c.page);
    EXPECT_EQ(outcome.delays, c.delays);
    EXPECT_EQ(outcome.presented, c.presented);
  }
}

TEST(SplashScreen, TheEntranceCurvesFollowTheirIntervals) {
  SplashScreen::Hooks idle;
  idle.sessionCheck = [] { return answerSession(false); };
  idle.versionCheck = [] { return answerVersion({}); };
  FakeTimers never;
  idle.delay = [&never](std::chrono::milliseconds d) { return fakeDelay(&never, d); };
  SplashScreen splash(idle);
  struct Case {
    double progress, fade, scale, slide, bottom;
  };
  // A value of -1 marks a curve that is not checked at that progress; for example, at 0.45 only
  // bottomFade is checked, and it must still be 0.
  const Case cases[] = {{0.0, 0.0, 0.92, 18.0, 0.0},
                        {0.45, -1, -1, -1, 0.0},
                        {0.6, 1.0, -1, -1, -1},
                        {0.7, 1.0, 1.0, 0.0, -1},
                        {1.0, 1.0, 1.0, 0.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    splash.setAnimationProgress(c.progress);
    if (c.fade >= 0) {
      EXPECT_NEAR(splash.fadeIn(), c.fade, 1e-6);
    }
    if (c.scale >= 0) {
      EXPECT_NEAR(splash.scale(), c.scale, 1e-6);
    }
    if (c.slide >= 0) {
      EXPECT_NEAR(splash.slideUp(), c.slide, 1e-6);
    }
    if (c.bottom >= 0) {
      EXPECT_NEAR(splash.bottomFade(), c.bottom, 1e-6);
    }
  }
  // Between the listed points the fade lies strictly between 0 and 1, while the bottom fade is
  // still exactly zero at 0.3.
  splash.setAnimationProgress(0.3);
  EXPECT_GT(splash.fadeIn(), 0.0);
  EXPECT_LT(splash.fadeIn(), 1.0);
  EXPECT_EQ(splash.bottomFade(), 0.0);
}

#include "splash_screen_test.moc"
