/*
 * Drives UpdateGate through a fake presenter and an injected clock. It checks when an update
 * dialog is shown, that at most one is open at a time, and how often a resume leads to a new
 * version check. showFake suspends until FakeDialog emits closed, so a presentation stays pending
 * while the test inspects the gate and ends only after close().
 */
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QObject>
#include <QTest>

#include "services/app/update_gate.h"
#include "support/run_task.h"
#include "support/version_endpoint.h"

using kaveron::test::runTask;
using kaveron::test::VersionEndpoint;

namespace {

class FakeDialog : public QObject {
  Q_OBJECT
 public:
  int shown = 0;
  bool open = false;
  AppUpdateInfo last;
  void close() { emit closed(); }
 signals:
  void closed();
};

// Counts and records each presentation, then waits on closed; open is true only in between.
QCoro::Task<> showFake(FakeDialog* dialog, AppUpdateInfo info) {
  ++dialog->shown;
  dialog->open = true;
  dialog->last = info;
  co_await qCoro(dialog, &FakeDialog::closed);
  dialog->open = false;
}

class UpdateGateTest : public ::testing::Test {
 protected:
  // The gate is a singleton, so it is reset before and after every test, and its clock and
  // presenter read this fixture's fields, which tests change directly.
  void SetUp() override {
    gate.resetForTesting();
    gate.setClockForTesting([this] { return clock; });
    gate.setPresenter({[this] { return hasContext; }, [this](AppUpdateInfo info) { return showFake(&dialog, info); }});
  }
  void TearDown() override { gate.resetForTesting(); }

  static AppUpdateInfo optionalUpdate() {
    AppUpdateInfo info;
    info.updateAvailable = true;
    info.latestVersion = "2.0.0";
    return info;
  }
  static AppUpdateInfo mandatoryUpdate() {
    AppUpdateInfo info;
    info.mustUpdate = true;
    info.latestVersion = "2.0.0";
    return info;
  }

  UpdateGate& gate = UpdateGate::instance();
  FakeDialog dialog;
  bool hasContext = true;
  QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
};

TEST_F(UpdateGateTest, AnOptionalUpdateIsOfferedOncePerRunAMandatoryOneEveryTime) {
  // present already runs before it is awaited, so isShowing is true here and the dialog can be
  // closed before runTask collects the result.
  auto first = gate.present(optionalUpdate());
  EXPECT_TRUE(gate.isShowing());
  dialog.close();
  runTask(std::move(first));
  EXPECT_FALSE(gate.isShowing());
  // A second optional offer in the same run shows nothing, leaving shown at 1.
  runTask(gate.present(optionalUpdate()));
  EXPECT_EQ(dialog.shown, 1);

  for (int i = 0; i < 2; ++i) {
    auto mandatory = gate.present(mandatoryUpdate());
    EXPECT_TRUE(dialog.open);
    dialog.close();
    runTask(std::move(mandatory));
  }
  EXPECT_EQ(dialog.shown, 3);
}

TEST_F(UpdateGateTest, NeverTwoDialogsAndNothingWithoutAPageOrAnUpdate) {
  auto open = gate.present(mandatoryUpdate());
  runTask(gate.present(mandatoryUpdate()));  // returns at once
  runTask(gate.present(optionalUpdate()));
  EXPECT_EQ(dialog.shown, 1);
  dialog.close();
  runTask(std::move(open));

  runTask(gate.present(AppUpdateInfo::noUpdate()));
  hasContext = false;
  runTask(gate.present(mandatoryUpdate()));
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_FALSE(gate.isShowing());
  // The optional offer came while the mandatory dialog was open, so it was never counted as shown.
  EXPECT_FALSE(gate.optionalShownThisSession());
}

TEST_F(UpdateGateTest, ResumeAsksAgainOnlyAfterFifteenMinutes) {
  VersionEndpoint endpoint;
  endpoint.answer(200, R"({"data":{}})");
  runTask(gate.checkOnStartup());
  EXPECT_EQ(endpoint.requests(), 1);
  EXPECT_EQ(gate.lastCheckAt(), clock);

  const QDateTime start = clock;
  struct Case {
    qint64 secondsAfterStart;
    int requestsAfter;
  };
  // 14:59 asks nothing; 15:00 asks; a later resume counts from that check.
  const Case cases[] = {{899, 1}, {900, 2}, {1700, 2}, {1800, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsAfterStart);
    // Each check resets lastCheckAt, so 1700 is only 800 seconds after the check at 900 and is
    // skipped, while 1800 is 900 seconds after it.
    clock = start.addSecs(c.secondsAfterStart);
    runTask(gate.checkOnResume());
    EXPECT_EQ(endpoint.requests(), c.requestsAfter);
  }
}

TEST_F(UpdateGateTest, AfterLaterTheResumeChecksAgainButShowsNothingAndAnOpenDialogStopsResumeChecks) {
  VersionEndpoint endpoint;
  endpoint.answer(200, R"({"data":{"update_available":true,"latest_version":"2.0.0"}})");
  const AppUpdateInfo atStart = runTask(gate.checkOnStartup());
  auto shown = gate.present(atStart);
  dialog.close();  // "Nanti Saja"
  runTask(std::move(shown));

  // Twenty minutes passes the 15-minute gap, so a request goes out, but the optional update was
  // already offered this run.
  clock = clock.addSecs(20 * 60);
  runTask(gate.checkOnResume());
  EXPECT_EQ(endpoint.requests(), 2);
  EXPECT_EQ(dialog.shown, 1);

  endpoint.answer(200, R"({"data":{"must_update":true,"latest_version":"2.0.0"}})");
  clock = clock.addSecs(20 * 60);
  auto blocking = gate.checkOnResume();
  QCoreApplication::processEvents();
  // The mandatory dialog opens inside the resume check, so the test pumps events and waits up to
  // 3000 ms for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.open; }, 3000));
  clock = clock.addSecs(60 * 60);
  runTask(gate.checkOnResume());
  EXPECT_EQ(endpoint.requests(), 3);  // the mandatory dialog is open: no request
  dialog.close();
  runTask(std::move(blocking));
}

}  // namespace

#include "update_gate_test.moc"
