#include <gtest/gtest.h>

#include <map>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "sale_fixtures.h"
#include "screens/sales/history_screen.h"
#include "screens/sales/sale_card.h"
#include "screens/sales/transaction_detail_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "screens/sales/sale_labels.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/error_view.h"
#include "widgets/option_sheet.h"
#include "widgets/page_scaffold.h"

using sale_fixtures::saleJson;

using sale_fixtures::textsOf;

namespace {

class HistoryScreenTest : public SignedInFixture {
 protected:
  void SetUp() override {
    sale_fixtures::useJakartaTime();
    SignedInFixture::SetUp();
    signIn();
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    sale_fixtures::replaceSales(server, std::vector<Json>{
                                            saleJson(1, "completed", "cash", 30000, today + "T09:00:00+07:00", 3),
                                            saleJson(2, "VOIDED", " cash", 50000, today + "T10:00:00+07:00", 5),
                                        });
  }

  HistoryScreen* open(int width) {
    nav.resize(width, 800);
    nav.show();
    auto* screen = new HistoryScreen;
    nav.clearAndPushRoute(screen);
    screen->start();
    waitFor([&] { return !screen->state().isLoading(); });
    return screen;
  }

  static SaleCard* cardFor(HistoryScreen* screen, qint64 id) {
    for (SaleCard* card : screen->cards())
      if (card->sale().id == id) return card;
    return nullptr;
  }
};

TEST_F(HistoryScreenTest, CardsShowThreeLinesAndCountTheRest) {
  HistoryScreen* screen = open(400);
  ASSERT_EQ(screen->cards().size(), 2);
  SaleCard* three = cardFor(screen, 1);
  SaleCard* five = cardFor(screen, 2);
  ASSERT_TRUE(three && five);
  EXPECT_EQ(textsOf(three, "itemLine").size(), 3);
  EXPECT_TRUE(textsOf(three, "moreItems").isEmpty());
  EXPECT_EQ(textsOf(five, "itemLine"), QStringList({"Produk 1 x1", "Produk 2 x1", "Produk 3 x1"}));
  EXPECT_EQ(textsOf(five, "moreItems"), QStringList({"+2 item lainnya"}));
  EXPECT_EQ(textsOf(five, "status"), QStringList({"Dibatalkan"}));
  EXPECT_EQ(five->findChild<QLabel*>("chipText")->text(), " cash");
  EXPECT_EQ(textsOf(three, "date").value(0).right(5), "09:00");
  EXPECT_EQ(textsOf(three, "total"), QStringList({"Rp30.000"}));
}

TEST_F(HistoryScreenTest, AListOnPhonesAndAGridFromTabletWidth) {
  const struct {
    int width;
    int columns;
  } cases[] = {{400, 1}, {800, 2}, {1280, 2}, {1700, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    HistoryScreen* screen = open(c.width);
    EXPECT_EQ(screen->gridColumns(), c.columns);
    EXPECT_EQ(screen->findChild<QWidget*>("headerCard") != nullptr, c.width >= 600);
    if (c.columns > 1) {
      EXPECT_EQ(screen->cards().first()->height(), c.columns == 2 ? 306 : 286);
    }
  }
}

TEST_F(HistoryScreenTest, TheColumnFollowsTheWindowBothWays) {
  // A column built at one width and then resized is as wide as one built at
  // the new width: the cap is not the one of the width it was built at.
  const auto columnWidth = [&](HistoryScreen* screen) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return screen->column() ? screen->column()->width() : -1;
  };
  std::map<int, int> fresh;
  for (int width : {800, 1280, 1700}) fresh[width] = columnWidth(open(width));
  EXPECT_EQ(fresh[800], 768);
  EXPECT_EQ(fresh[1280], 1140);
  const struct {
    int built;
    int resized;
  } cases[] = {{800, 1280}, {1280, 800}, {800, 1700}, {1700, 1280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.built).arg(c.resized).toStdString());
    HistoryScreen* screen = open(c.built);
    nav.resize(c.resized, 800);
    EXPECT_TRUE(waitFor([&] { return columnWidth(screen) == fresh[c.resized]; })) << columnWidth(screen);
  }
}

TEST_F(HistoryScreenTest, ThePresetSheetMarksTheActiveRangeAndReloads) {
  HistoryScreen* screen = open(400);
  QTest::mouseClick(screen->filterButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->filterSheet().isActive(); }));
  auto* sheet = qobject_cast<OptionSheet*>(screen->filterSheet().content());
  ASSERT_NE(sheet, nullptr);
  QStringList labels;
  for (QPushButton* row : sheet->rows()) labels << row->accessibleName();
  EXPECT_EQ(labels, QStringList({"Hari Ini", "Kemarin", "7 Hari Terakhir", "30 Hari Terakhir", "Semua", "Pilih Tanggal..."}));
  server.clearRecorded();
  sheet->row("Semua")->click();
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/sales") == 1 && !screen->state().isLoading(); }));
  EXPECT_EQ(screen->state().filterLabel(), "Semua");
  EXPECT_EQ(screen->findChild<QLabel*>("filterLabel")->text(), "Semua");

  // The custom range opens from the first selectable day after "Semua".
  QTest::mouseClick(screen->filterButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->filterSheet().isActive(); }));
  qobject_cast<OptionSheet*>(screen->filterSheet().content())->row("custom")->click();
  ASSERT_TRUE(waitFor([&] { return screen->rangePicker().isActive(); }));
  auto* picker = qobject_cast<DatePickerDialog*>(screen->rangePicker().content());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->selectedFirst(), QDate(2020, 1, 1));
  const QDate today = QDate::currentDate();
  picker->tapDay(today.addDays(-2));
  picker->tapDay(today.addDays(-5));
  picker->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] { return !screen->state().isLoading() && screen->state().startDate().date() == today.addDays(-5); }));
  EXPECT_EQ(screen->state().endDate(), QDateTime(today.addDays(-2), QTime(23, 59, 59)));
  EXPECT_EQ(screen->state().filterLabel(),
            HistoryLabels::_formatShortDate(today.addDays(-5)) + " - " + HistoryLabels::_formatShortDate(today.addDays(-2)));
}

TEST_F(HistoryScreenTest, ACardOpensItsDetailAndAFailureOffersCobaLagi) {
  HistoryScreen* screen = open(800);
  SaleCard* card = cardFor(screen, 1);
  ASSERT_NE(card, nullptr);
  QTest::mouseClick(card, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "TransactionDetailScreen"; }));
  nav.pop();

  server.script("GET", "/sales", devserver::Fault::reply(500, Json{{"message", "Server sibuk"}}), 1);
  screen->refreshData();
  ASSERT_TRUE(waitFor([&] { return !screen->state().isLoading(); }));
  auto* error = screen->findChild<ErrorView*>();
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(textsOf(error, QString()).join(" ").contains("Server sibuk"));
  QTest::mouseClick(error->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !screen->state().isLoading() && screen->cards().size() == 2; }));
}

}  // namespace
