// The laundry report: its range rules, then the page against the stand-in
// with a fixed clock.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "laundry_fixture.h"
#include "screens/laundry/laundry_report_range.h"
#include "screens/laundry/laundry_report_screen.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/error_view.h"

namespace {

// Checks the first and last day of the clock's month, including leap February 2024 (29 days) and
// February 2025 (28 days).
TEST(LaundryReportRangeRules, MonthOfTheClock) {
  struct Case {
    QDate today;
    QDate first;
    QDate last;
  };
  const Case cases[] = {
      {QDate(2026, 12, 15), QDate(2026, 12, 1), QDate(2026, 12, 31)},
      {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {QDate(2025, 2, 28), QDate(2025, 2, 1), QDate(2025, 2, 28)},
      {QDate(2026, 1, 31), QDate(2026, 1, 1), QDate(2026, 1, 31)},
      {QDate(2026, 4, 1), QDate(2026, 4, 1), QDate(2026, 4, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(LaundryReportRange::monthOf(c.today), (LaundryReportRange{c.first, c.last}));
  }
}

// A start picked after the end moves the end to that day, and an end picked before the start moves
// the start. Selectable days run from 2020-01-01 to lastSelectable, and anything outside is
// clamped to the nearest bound.
TEST(LaundryReportRangeRules, PicksClampEachOther) {
  const LaundryReportRange dec{QDate(2026, 12, 1), QDate(2026, 12, 31)};
  struct Case {
    const char* name;
    bool start;
    QDate picked;
    LaundryReportRange after;
  };
  const Case cases[] = {
      {"start inside", true, QDate(2026, 12, 5), {QDate(2026, 12, 5), QDate(2026, 12, 31)}},
      {"start after the end moves the end", true, QDate(2027, 1, 3), {QDate(2027, 1, 3), QDate(2027, 1, 3)}},
      {"start on the end", true, QDate(2026, 12, 31), {QDate(2026, 12, 31), QDate(2026, 12, 31)}},
      {"end inside", false, QDate(2026, 12, 20), {QDate(2026, 12, 1), QDate(2026, 12, 20)}},
      {"end before the start moves the start", false, QDate(2026, 11, 2), {QDate(2026, 11, 2), QDate(2026, 11, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaundryReportRange range = dec;
    if (c.start) range.pickStart(c.picked);
    else range.pickEnd(c.picked);
    EXPECT_EQ(range, c.after);
  }
  const QDateTime now(QDate(2026, 12, 15), QTime(23, 30));
  // A clock of the 15th at 23:30 makes the 16th the last selectable day, one day after the clock's
  // date.
  EXPECT_EQ(LaundryReportRange::lastSelectable(now), QDate(2026, 12, 16));
  EXPECT_EQ(LaundryReportRange::clampToSelectable(QDate(2026, 12, 31), now), QDate(2026, 12, 16));
  EXPECT_EQ(LaundryReportRange::clampToSelectable(QDate(2019, 6, 1), now), QDate(2020, 1, 1));
  EXPECT_EQ(LaundryReportRange::clampToSelectable(QDate(2026, 12, 2), now), QDate(2026, 12, 2));
}

// Opens the report on a fixed clock, 2024-02-10 09:00 by default, and waits until its first load
// ends.
class LaundryReportTest : public LaundryFixture {
 protected:
  LaundryReportScreen* openReport(QDateTime now = QDateTime(QDate(2024, 2, 10), QTime(9, 0))) {
    auto* page = open(new LaundryReportScreen([now] { return now; }));
    EXPECT_TRUE(waitFor([&] { return !page->isLoading(); }));
    return page;
  }

  // The query of the most recent report request.
  devserver::QueryPairs lastQuery() { return server.requestsTo("GET", "/laundry/report").back().query; }

  static QString text(QWidget* root, const char* name) {
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString("<none>");
  }
};

// This test uses the real clock, so the expected month comes from today. Dates are sent as
// yyyy-MM-dd.
TEST_F(LaundryReportTest, OpensOnTheClocksMonthAndShowsTheTable) {
  LaundryReportScreen* page = openReport(QDateTime::currentDateTime());
  const LaundryReportRange month = LaundryReportRange::monthOf(QDate::currentDate());
  EXPECT_EQ(lastQuery(), (devserver::QueryPairs{{"start_date", month.start.toString("yyyy-MM-dd").toStdString()},
                                                {"end_date", month.end.toString("yyyy-MM-dd").toStdString()}}));
  EXPECT_EQ(page->state(), PageScaffold::State::Content);
  QStringList cells;
  for (QLabel* l : page->findChild<QWidget*>("serviceTable")->findChildren<QLabel*>()) cells << l->text();
  for (const char* head : {"Rekap per Layanan", "Layanan", "Nota", "Qty", "Nilai"})
    EXPECT_TRUE(cells.contains(head)) << head;
}

TEST_F(LaundryReportTest, ALeapFebruaryAndFieldTexts) {
  LaundryReportScreen* page = openReport();
  EXPECT_EQ(lastQuery(), (devserver::QueryPairs{{"start_date", "2024-02-01"}, {"end_date", "2024-02-29"}}));
  EXPECT_EQ(text(page->startField(), "dateValue"), "1 Feb 2024");
  EXPECT_EQ(text(page->endField(), "dateValue"), "29 Feb 2024");
  // Nothing was taken in then.
  EXPECT_EQ(text(page, "totalOrders"), "0");
  EXPECT_EQ(text(page, "totalAmount"), "Rp0");
  EXPECT_EQ(text(page, "noServices"), "Belum ada data pada rentang ini.");
}

// A start of 2027-01-03 moves the end to match, and an end of 2026-11-20 then moves the start to
// match. Each pick sends exactly one request.
TEST_F(LaundryReportTest, PicksClampAndEachSendsOneRequest) {
  LaundryReportScreen* page = openReport(QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
  QSignalSpy finished(page, &LaundryReportScreen::fetchFinished);
  const int before = server.count("GET", "/laundry/report");
  page->applyPick(true, QDate(2027, 1, 3));
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(server.count("GET", "/laundry/report"), before + 1);
  EXPECT_EQ(lastQuery(), (devserver::QueryPairs{{"start_date", "2027-01-03"}, {"end_date", "2027-01-03"}}));
  page->applyPick(false, QDate(2026, 11, 20));
  ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
  EXPECT_EQ(lastQuery(), (devserver::QueryPairs{{"start_date", "2026-11-20"}, {"end_date", "2026-11-20"}}));
  EXPECT_EQ(server.count("GET", "/laundry/report"), before + 2);
}

TEST_F(LaundryReportTest, TheEndPickerOpensOnTheLastSelectableDay) {
  LaundryReportScreen* page = openReport(QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
  QSignalSpy finished(page, &LaundryReportScreen::fetchFinished);
  QTest::mouseClick(page->endField(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
  auto* picker = qobject_cast<DatePickerDialog*>(nav.top().content());
  ASSERT_NE(picker, nullptr);
  // With the clock on 2026-12-10 the last selectable day is the 11th, so the month's end, the
  // 31st, is clamped to it.
  EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2026, 12, 11));
  EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2026, 12, 11));
  EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
  QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(page->range(), (LaundryReportRange{QDate(2026, 12, 1), QDate(2026, 12, 11)}));

  // Closing the picker without a choice changes nothing and sends nothing.
  const int before = server.count("GET", "/laundry/report");
  QTest::mouseClick(page->startField(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
  QTest::mouseClick(qobject_cast<DatePickerDialog*>(nav.top().content())->cancelButton(), Qt::LeftButton);
  // Waiting until the dialog has gone and then processing events means a late request would be
  // counted.
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(server.count("GET", "/laundry/report"), before);
  EXPECT_EQ(page->range().start, QDate(2026, 12, 1));
}

// A reply with no message, or with null data, shows the fixed text. Retrying loads the report and
// moves the page to Content.
TEST_F(LaundryReportTest, TheErrorViewShowsTheMessageAndRetries) {
  struct Case {
    const char* name;
    devserver::Fault fault;
    const char* shown;
  };
  const Case cases[] = {
      {"server message", devserver::Fault::reply(500, {{"message", "Laporan sedang disusun"}}),
       "Laporan sedang disusun"},
      {"no message", devserver::Fault::reply(503, {{"error", "busy"}}), "Gagal memuat laporan laundry"},
      {"an answer that is no report", devserver::Fault::reply(200, {{"data", nullptr}}), "Gagal memuat laporan laundry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/laundry/report", c.fault, 1);
    LaundryReportScreen* page = openReport();
    EXPECT_EQ(page->error(), QString(c.shown));
    EXPECT_EQ(page->state(), PageScaffold::State::Error);
    auto* error = qobject_cast<ErrorView*>(page->stateWidget());
    ASSERT_NE(error, nullptr);
    QStringList texts;
    for (QLabel* l : error->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.join(" ").contains(c.shown));  // the message is a rich-text paragraph
    ASSERT_NE(error->retryButton(), nullptr);
    EXPECT_EQ(error->retryButton()->text(), "Coba Lagi");
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !page->isLoading() && !page->error(); }));
    EXPECT_EQ(page->state(), PageScaffold::State::Content);
    // Clearing the stack closes the page before the next case opens a new one.
    nav.clearAndPushRoute(new QWidget);
  }
}

// The quantity 12.5 is shown as "12.5" while the amount uses "." for thousands: Rp87.500.
TEST_F(LaundryReportTest, QuantitiesUseTheQuantityText) {
  server.script("GET", "/laundry/report",
                devserver::Fault::reply(200, Json::parse(R"({"data":{"total_orders":3,"total_amount":87500,"services":[
                                    {"service_name":"Cuci Kering","order_count":3,"total_qty":12.5,"total_amount":87500}]}})")),
                1);
  LaundryReportScreen* page = openReport();
  QStringList cells;
  for (QLabel* l : page->findChild<QWidget*>("serviceTable")->findChildren<QLabel*>()) cells << l->text();
  for (const char* cell : {"Cuci Kering", "3", "12.5", "Rp87.500"}) EXPECT_TRUE(cells.contains(cell)) << cell;
  EXPECT_EQ(text(page, "totalOrders"), "3");
}

// A negative order count is shown as 0, both in the total and in the service row.
TEST_F(LaundryReportTest, CountsBelowZeroShowAsZero) {
  server.script("GET", "/laundry/report",
                devserver::Fault::reply(200, Json::parse(R"({"data":{"total_orders":-1,"total_amount":0,"services":[
                                    {"service_name":"Cuci Kering","order_count":-1,"total_qty":0,"total_amount":0}]}})")),
                1);
  LaundryReportScreen* page = openReport();
  EXPECT_EQ(text(page, "totalOrders"), "0");
  QStringList cells;
  for (QLabel* l : page->findChild<QWidget*>("serviceTable")->findChildren<QLabel*>()) cells << l->text();
  EXPECT_TRUE(cells.contains("Cuci Kering"));
  EXPECT_FALSE(cells.contains("-1"));
}

}  // namespace
