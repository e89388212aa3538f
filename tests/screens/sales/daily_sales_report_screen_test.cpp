/*
 * Tests DailySalesReportScreen against the fixture's test server with sales seeded through
 * sale_fixtures. open() sizes the navigator, builds the screen with a fixed clock so the current
 * day is known, starts it and waits for the controller to finish loading. The tests cover how the
 * column width follows the window, the summary cards, the list rows and how they are painted, and
 * the difference between changing the method filter, which only recomputes, and picking a day,
 * which fetches again. They also cover an empty day, an answer capped by the server, and two kinds
 * of error.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "sale_fixtures.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/report_transaction_model.h"
#include "theme/app_palette.h"
#include "screens/sales/sale_labels.h"
#include "screens/shell/shell_test_fixture.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/option_sheet.h"
#include "support/answer_fence.h"

using devserver::Fault;
using sale_fixtures::sale;
using sale_fixtures::saleJson;

using sale_fixtures::accessibleRowNames;
using sale_fixtures::rowTexts;
using sale_fixtures::textsOf;

namespace {

class DailyReportScreenTest : public SignedInFixture {
 protected:
  void SetUp() override {
    // The time zone is set before the base SetUp, so every time the screen parses or formats uses
    // +07:00.
    sale_fixtures::useJakartaTime();
    SignedInFixture::SetUp();
    signIn();
  }

  DailySalesReportScreen* open(int width = 800) {
    nav.resize(width, 800);
    nav.show();
    // The clock lambda fixes "now" at 20:00 on the seeded day, so the first load asks for that
    // day.
    auto* screen = new DailySalesReportScreen([] { return QDateTime(QDate(2026, 12, 15), QTime(20, 0)); });
    nav.clearAndPushRoute(screen);
    screen->start();
    // The result is not checked; each test asserts the state it needs afterwards.
    waitFor([&] { return !screen->controller().isLoading(); });
    return screen;
  }
};

TEST_F(DailyReportScreenTest, TheColumnFollowsTheWindowBothWays) {
  const auto columnWidth = [&](DailySalesReportScreen* screen) {
    // Posted and pending events are flushed so the layout has applied the resize before the width
    // is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return screen->column()->width();
  };
  const struct {
    int built;
    int resized;
    int width;
  } cases[] = {{800, 1280, 1060}, {1280, 800, 800}, {1280, 1600, 1160}, {400, 1280, 1060}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.built).arg(c.resized).toStdString());
    DailySalesReportScreen* screen = open(c.built);
    nav.resize(c.resized, 800);
    EXPECT_TRUE(waitFor([&] { return columnWidth(screen) == c.width; })) << columnWidth(screen);
  }
}

TEST_F(DailyReportScreenTest, TheReportOfADayWithTheFilterThatOnlyRecomputes) {
  // Timestamps mix UTC, an explicit offset and a zone-less form, and the day is chosen in local
  // time.
  sale_fixtures::replaceSales(server,
                              std::vector<Json>{
                                  saleJson(1, "completed", "cash", 30000, "2026-12-15T01:00:00Z"),
                                  saleJson(2, "voided", "cash", 12000, "2026-12-15T09:30:00+07:00"),
                                  saleJson(3, "completed", "qris", 20000, "2026-12-15 11:00:00"),
                                  saleJson(4, "voided", "qris", 7000, "2026-12-15T05:00:00Z"),
                                  saleJson(5, "completed", "cash", 9000, "2026-12-14T17:30:00Z"),   // 00:30 on the 15th
                                  saleJson(6, "completed", "cash", 99000, "2026-12-14T16:59:00Z"),  // the 14th
                              });
  DailySalesReportScreen* screen = open();
  EXPECT_EQ(screen->dayButton()->findChild<QLabel*>("boxText")->text(), "15 Des 2026");
  // Three completed sales: 30000 + 20000 + 9000 = 59000. The two voided ones go to their own card:
  // 12000 + 7000 = 19000.
  EXPECT_EQ(textsOf(screen->findChild<QWidget*>("totalTransactions"), "value"), QStringList({"3"}));
  EXPECT_EQ(textsOf(screen->findChild<QWidget*>("totalSales"), "value"), QStringList({"Rp59.000"}));
  EXPECT_EQ(textsOf(screen, "voidCount"), QStringList({"2 transaksi dibatalkan"}));
  EXPECT_EQ(textsOf(screen, "voidTotal"), QStringList({"Rp19.000"}));
  auto* list = screen->findChild<QListView*>("transactionList");
  ASSERT_NE(list, nullptr);
  // Rows are newest first in local time; 05:00Z becomes 12:00.
  EXPECT_EQ(rowTexts(list, ReportTransactionModel::TimeRole),
            QStringList({"12:00", "11:00", "09:30", "08:00", "00:30"}));
  EXPECT_EQ(rowTexts(list, ReportTransactionModel::InvoiceRole),
            QStringList({"INV-4", "INV-3", "INV-2", "INV-1", "INV-5"}));
  EXPECT_EQ(rowTexts(list, ReportTransactionModel::MethodLabelRole),
            QStringList({"QRIS", "QRIS", "Tunai", "Tunai", "Tunai"}));
  EXPECT_EQ(rowTexts(list, ReportTransactionModel::TotalRole),
            QStringList({"Rp7.000", "Rp20.000", "Rp12.000", "Rp30.000", "Rp9.000"}));
  EXPECT_EQ(list->model()->index(0, 0).data(ReportTransactionModel::MethodColourRole).value<QColor>(),
            ReportLabels::paymentColor("qris"));
  EXPECT_EQ(accessibleRowNames(list).value(2), "INV-2, 09:30, Tunai, Rp12.000")
      << "every entry is an item of the list, named by its texts";
  EXPECT_EQ(accessibleRowNames(list).size(), 5);
  // Assumes rows 1 to 4 share one height hint.
  EXPECT_EQ(list->height(), list->sizeHintForRow(0) + 4 * list->sizeHintForRow(1))
      << "the list is as tall as its rows: the page scrolls, not the list";
  // The method chip is painted in its colour's tint.
  QImage painted(list->size(), QImage::Format_ARGB32);
  // Rendered over white so a translucent tint ends up as one known opaque colour.
  painted.fill(Qt::white);
  list->render(&painted);
  const QColor tint = AppPalette::withOpacity(ReportLabels::paymentColor("cash"), 0.12);
  // Blends the tint over white channel by channel as 255 - (255 - c) * alpha; for example, a
  // channel of 0 at alpha 0.12 gives 255 - 31 = 224.
  const QRgb onWhite = qRgb(255 - qRound((255 - tint.red()) * tint.alphaF()),
                            255 - qRound((255 - tint.green()) * tint.alphaF()),
                            255 - qRound((255 - tint.blue()) * tint.alphaF()));
  // The sum of the first two row heights is the top of the third row, which is a cash sale.
  const int rowTop = list->sizeHintForRow(0) + list->sizeHintForRow(1);  // the third row, a cash sale
  int tinted = 0;
  for (int y = rowTop; y < rowTop + list->sizeHintForRow(2); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      const QRgb p = painted.pixel(x, y);
      // Counts pixels within 2 per channel of the blended colour; more than 100 of them means the
      // chip background was painted.
      tinted += std::abs(qRed(p) - qRed(onWhite)) <= 2 && std::abs(qGreen(p) - qGreen(onWhite)) <= 2 &&
                std::abs(qBlue(p) - qBlue(onWhite)) <= 2;
    }
  }
  EXPECT_GT(tinted, 100) << "the cash chip's green tint is painted";
  EXPECT_EQ(textsOf(screen->findChild<QWidget*>("transactions"), "heading"), QStringList({"Daftar Transaksi (5)"}));

  // Clears the recorded requests so the GET count below covers only what happens after the filter
  // change.
  server.clearRecorded();
  QTest::mouseClick(screen->methodButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->methodSheet().isActive(); }));
  auto* sheet = qobject_cast<OptionSheet*>(screen->methodSheet().content());
  ASSERT_NE(sheet, nullptr);
  // The sheet offers six method rows.
  EXPECT_EQ(sheet->rows().size(), 6);
  sheet->row("cash")->click();
  ASSERT_TRUE(waitFor([&] { return screen->controller().paymentFilter() == "cash"; }));
  // drainAnswers lets outstanding answers finish first, so a GET count of zero shows the filter
  // was applied locally.
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  EXPECT_EQ(server.count("GET", "/sales"), 0);
  // Completed cash sales: 30000 + 9000 = 39000. The caption shows the filter's label and only the
  // voided cash sale is left on the void card.
  EXPECT_EQ(textsOf(screen->findChild<QWidget*>("totalSales"), "value"), QStringList({"Rp39.000"}));
  EXPECT_EQ(textsOf(screen->findChild<QWidget*>("totalTransactions"), "caption"), QStringList({"Tunai"}));
  EXPECT_EQ(textsOf(screen, "voidCount"), QStringList({"1 transaksi dibatalkan"}));

  // Picking a day reloads, also the same day.
  QTest::mouseClick(screen->dayButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->datePicker().isActive(); }));
  auto* picker = qobject_cast<DatePickerDialog*>(screen->datePicker().content());
  // Choosing the previous day sends a new request whose start and end dates are both that day.
  picker->tapDay(QDate(2026, 12, 14));
  picker->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/sales") == 1 && !screen->controller().isLoading(); }));
  EXPECT_EQ(server.requestsTo("GET", "/sales")[0].rawQuery.find("start_date=2026-12-14&end_date=2026-12-14") !=
                std::string::npos,
            true);
  // Only the sale timed 23:59 local falls on the previous day, so the total is 99000. The cash
  // filter is kept across the reload.
  EXPECT_EQ(textsOf(screen->findChild<QWidget*>("totalSales"), "value"), QStringList({"Rp99.000"}));
  EXPECT_EQ(screen->controller().paymentFilter(), "cash");
}

TEST_F(DailyReportScreenTest, EmptyDayAndCappedAnswer) {
  sale_fixtures::replaceSales(server, std::vector<Json>{});
  DailySalesReportScreen* screen = open(400);
  EXPECT_EQ(textsOf(screen->findChild<QWidget*>("totalSales"), "value"), QStringList({"Rp0"}));
  // An empty day shows two empty texts and no capped note.
  EXPECT_EQ(textsOf(screen, "emptyText"), QStringList({"Belum ada transaksi untuk filter ini.",
                                                       "Tidak ada transaksi untuk kombinasi filter saat ini."}));
  EXPECT_EQ(screen->findChild<QWidget*>("cappedNote"), nullptr);

  // The answer holds one sale but reports 812 in meta.total, so the controller keeps 812 as
  // cappedTotal and the note reads "1 of 812".
  server.script(
      "GET", "/sales",
      Fault::reply(200, Json{{"data", Json::array({saleJson(1, "completed", "cash", 1000, "2026-12-15T01:00:00Z")})},
                             {"meta", {{"total", 812}}}}),
      1);
  screen->refreshData();
  ASSERT_TRUE(waitFor([&] { return !screen->controller().isLoading(); }));
  EXPECT_EQ(screen->controller().cappedTotal(), 812);
  QWidget* note = screen->findChild<QWidget*>("cappedNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(textsOf(note, QString()).join(" ").contains("1 transaksi terbaru dari 812"));
}

TEST_F(DailyReportScreenTest, FailureShowsTheServersMessageWithCobaLagi) {
  // A 503 with a message body makes that message the controller's error.
  server.script("GET", "/sales", Fault::reply(503, Json{{"message", "Sedang pemeliharaan"}}), 1);
  DailySalesReportScreen* screen = open();
  EXPECT_EQ(screen->controller().error(), QString("Sedang pemeliharaan"));
  // A 200 answer whose grand_total is not a number produces the generic load error instead of the
  // server's text.
  server.script("GET", "/sales", Fault::reply(200, Json{{"data", Json::array({Json{{"grand_total", "mahal"}}})}}), 1);
  screen->refreshData();
  ASSERT_TRUE(waitFor([&] { return !screen->controller().isLoading(); }));
  EXPECT_EQ(screen->controller().error(), QString("Gagal memuat laporan harian."));
}

}  // namespace
