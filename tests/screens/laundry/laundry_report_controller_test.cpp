// The report's controller against the stand-in's laundry tenant, without
// widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/laundry/laundry_report_controller.h"
#include "support/answer_fence.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

class LaundryReportControllerTest : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    signInAs(devserver::demo::kLaundryOwnerUserId, devserver::demo::kLaundrySlug, std::nullopt);
    server.clearRecorded();
  }

  TaskScope scope;
};

// A 500 that carries a message shows that message, and a 200 with an HTML body shows kLoadError. A
// new fetch clears the error as soon as it starts.
TEST_F(LaundryReportControllerTest, TheReportShowsTheServersWordOrTheFixedText) {
  struct Case {
    const char* name;
    Fault fault;
    QString error;
  };
  const Case cases[] = {
      {"the server's message", Fault::reply(500, {{"message", "Laporan sedang disusun"}}), "Laporan sedang disusun"},
      {"an unreadable answer", Fault::raw(200, "<html></html>", "text/html"), LaundryReportController::kLoadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixed clock, so the default range does not depend on the real date.
    LaundryReportController report([] { return QDateTime(QDate(2026, 12, 10), QTime(8, 0)); });
    QSignalSpy finished(&report, &LaundryReportController::fetchFinished);
    server.script("GET", "/laundry/report", c.fault, 1);
    scope.start(report.fetch());
    // Loading is already true when fetch() hands back its task.
    EXPECT_TRUE(report.isLoading());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(report.isLoading());
    EXPECT_EQ(report.error(), c.error);

    // The retry clears the error.
    scope.start(report.fetch());
    // The error is gone before the new answer arrives.
    EXPECT_FALSE(report.error().has_value());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(report.error().has_value());
  }
}

// A pick while the month's report is slow: only the picked day's answer shows.
TEST_F(LaundryReportControllerTest, ThePickedRangesAnswerWinsOverAnOlderSlowOne) {
  LaundryReportController report;
  EXPECT_EQ(report.range(), LaundryReportRange::monthOf(QDate::currentDate()));
  QSignalSpy finished(&report, &LaundryReportController::fetchFinished);
  // Only the first report request is delayed, by 800 ms.
  server.script("GET", "/laundry/report", Fault::delay(800ms), 1);
  scope.start(report.fetch());
  // Picking an end of 2024-02-10, which falls before the current month's start, moves the start to
  // the same day, so the range becomes that one day.
  report.applyPick(false, QDate(2024, 2, 10));
  EXPECT_EQ(report.range(), (LaundryReportRange{QDate(2024, 2, 10), QDate(2024, 2, 10)}));
  // The delayed first answer must also have come back before finishes are counted.
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
  // A zero wait lets queued events run, so a late second fetchFinished would be counted.
  QTest::qWait(0);
  // Two requests went out but only one finish shows: the older, slow answer is not used.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(server.count("GET", "/laundry/report"), 2);
  EXPECT_EQ(report.report().totalOrders, 0);
}

}  // namespace
