/*
 * Exercises HistoryScreen inside the signed-in shell, against two sales seeded on today's Jakarta
 * date: sale 1 is completed cash with 3 lines at 09:00, and sale 2 is "VOIDED" with payment "
 * cash" and 5 lines at 10:00. open() sizes the navigator, pushes a fresh screen, starts it and
 * waits for the first load. Tests then read the list model's roles, the accessibility layer, the
 * card rects from the delegate, the filter sheet and date picker, the detail route opened by each
 * kind of input, and the error view's retry. Each open replaces the route stack, so one test can
 * open the screen at several widths.
 */
#include <gtest/gtest.h>

#include <map>

#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "sale_fixtures.h"
#include "screens/sales/history_screen.h"
#include "screens/sales/history_sale_delegate.h"
#include "screens/sales/history_sale_model.h"
#include "screens/sales/transaction_detail_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "screens/sales/sale_labels.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/error_view.h"
#include "widgets/option_sheet.h"
#include "widgets/page_scaffold.h"

using sale_fixtures::saleJson;

using sale_fixtures::accessibleRowNames;
using sale_fixtures::rowTexts;
using sale_fixtures::textsOf;

namespace {

// Each test starts signed in, with exactly the two sales below in the demo tenant.
class HistoryScreenTest : public SignedInFixture {
 protected:
  void SetUp() override {
    // The zone is fixed before the shell starts, so the "+07:00" times below are the local times
    // the cards display.
    sale_fixtures::useJakartaTime();
    SignedInFixture::SetUp();
    signIn();
    // Dates are built from the real current date, because the screen's clock is not injected here,
    // so both sales fall on today whenever the test runs.
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    sale_fixtures::replaceSales(server, std::vector<Json>{
                                            saleJson(1, "completed", "cash", 30000, today + "T09:00:00+07:00", 3),
                                            saleJson(2, "VOIDED", " cash", 50000, today + "T10:00:00+07:00", 5),
                                        });
  }

  HistoryScreen* open(int width) {
    // The window is resized and shown before the screen is pushed, so the screen is first laid out
    // at this width.
    nav.resize(width, 800);
    nav.show();
    auto* screen = new HistoryScreen;
    // Clearing the stack means a second open() in the same test leaves only the new screen on top.
    nav.clearAndPushRoute(screen);
    screen->start();
    waitFor([&] { return !screen->controller().isLoading(); });
    return screen;
  }

  // The row of the sale with `id`, or -1.
  static int rowOf(HistoryScreen* screen, qint64 id) {
    // The list is null while an error view is shown, and the cast fails for any other model;
    // either way the loop does not run and -1 is returned.
    const auto* rows = screen->salesList() ? qobject_cast<const HistorySaleModel*>(screen->salesList()->model())
                                           : nullptr;
    for (int row = 0; rows && row < rows->rowCount(); ++row)
      if (rows->sale(row).id == id) return row;
    return -1;
  }

  static QVariant dataOf(HistoryScreen* screen, int row, int role) {
    return screen->salesList()->model()->index(row, 0).data(role);
  }

  // The card the delegate paints for `row`, in the view's viewport.
  static QRect cardOf(HistoryScreen* screen, int row) {
    QListView* list = screen->salesList();
    const QModelIndex index = list->model()->index(row, 0);
    // This is the same card geometry the delegate paints with, so gaps and heights measured here
    // are the ones on screen.
    return static_cast<HistorySaleDelegate*>(list->itemDelegate())
        ->cardRect(list->visualRect(index), index, HistorySaleDelegate::layoutWidth(list));
  }
};

TEST_F(HistoryScreenTest, CardsShowThreeLinesAndCountTheRest) {
  HistoryScreen* screen = open(400);
  ASSERT_NE(screen->salesList(), nullptr);
  ASSERT_EQ(screen->salesList()->model()->rowCount(), 2);
  const int three = rowOf(screen, 1);
  const int five = rowOf(screen, 2);
  ASSERT_TRUE(three >= 0 && five >= 0);
  // Sale 1 has exactly three lines, so all of them fit and no "more items" text is produced.
  EXPECT_EQ(dataOf(screen, three, HistorySaleModel::ItemLinesRole).toStringList().size(), 3);
  EXPECT_EQ(dataOf(screen, three, HistorySaleModel::MoreItemsRole).toString(), "");
  EXPECT_EQ(dataOf(screen, five, HistorySaleModel::ItemLinesRole).toStringList(),
            QStringList({"Produk 1 x1", "Produk 2 x1", "Produk 3 x1"}));
  EXPECT_EQ(dataOf(screen, five, HistorySaleModel::ItemTotalsRole).toStringList(),
            QStringList({"Rp10.000", "Rp10.000", "Rp10.000"}));
  // Sale 2 has five lines: the first three are shown and the remaining 2 are counted.
  EXPECT_EQ(dataOf(screen, five, HistorySaleModel::MoreItemsRole).toString(), "+2 item lainnya");
  EXPECT_EQ(dataOf(screen, five, HistorySaleModel::StatusLabelRole).toString(), "Dibatalkan");
  // "VOIDED" gets the colour of "voided", so status colours ignore case.
  EXPECT_EQ(dataOf(screen, five, HistorySaleModel::StatusColourRole).value<QColor>(),
            HistoryLabels::statusColor("voided"));
  // The raw " cash" is not trimmed, so it matches no known method and is shown as written.
  EXPECT_EQ(dataOf(screen, five, HistorySaleModel::PaymentRole).toString(), " cash");
  // Only the time is checked, since the date part depends on the day the test runs.
  EXPECT_EQ(dataOf(screen, three, HistorySaleModel::DateRole).toString().right(5), "09:00");
  EXPECT_EQ(dataOf(screen, three, HistorySaleModel::TotalRole).toString(), "Rp30.000");
  // A phone's cards are as tall as their content: the one with a line of
  // further items is taller.
  EXPECT_GT(cardOf(screen, five).height(), cardOf(screen, three).height());
}

TEST_F(HistoryScreenTest, RowsAreTheServersOrderNamedByTheirTextsForTheAccessibilityLayer) {
  HistoryScreen* screen = open(800);
  QListView* list = screen->salesList();
  ASSERT_NE(list, nullptr);
  // INV-2 comes first because its 10:00 time is newer; the model keeps the order the server sent.
  EXPECT_EQ(rowTexts(list, HistorySaleModel::InvoiceRole), QStringList({"INV-2", "INV-1"})) << "newest first";
  EXPECT_EQ(list->accessibleName(), "Riwayat Transaksi");
  const QString date = dataOf(screen, 1, HistorySaleModel::DateRole).toString();
  // A row's accessible name joins the card's texts with ", ": invoice, date, status, each shown
  // line with its subtotal, the more-items text, the payment and the total. The untrimmed " cash"
  // produces the double space.
  EXPECT_EQ(accessibleRowNames(list),
            QStringList(
                {"INV-2, " + dataOf(screen, 0, HistorySaleModel::DateRole).toString() +
                     ", Dibatalkan, Produk 1 x1 Rp10.000, Produk 2 x1 Rp10.000, Produk 3 x1 Rp10.000, "
                     "+2 item lainnya,  cash, Rp50.000",
                 "INV-1, " + date +
                     ", Selesai, Produk 1 x1 Rp10.000, Produk 2 x1 Rp10.000, Produk 3 x1 Rp10.000, Tunai, Rp30.000"}));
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
    // The header card appears only from 600 px.
    EXPECT_EQ(screen->findChild<QWidget*>("headerCard") != nullptr, c.width >= 600);
    ASSERT_NE(screen->salesList(), nullptr);
    const QRect first = cardOf(screen, 0);
    const QRect second = cardOf(screen, 1);
    if (c.columns > 1) {
      // In the grid, cards share one fixed height (306 for two columns, 286 for three) rather than
      // fitting their content.
      EXPECT_EQ(first.height(), c.columns == 2 ? 306 : 286);
      EXPECT_EQ(second.top(), first.top()) << "side by side";
      // QRect::right() is inclusive, so left minus right minus 1 is the number of empty pixels
      // between the two cards.
      EXPECT_EQ(second.left() - first.right() - 1, c.width >= 1080 ? 14 : 12);
    } else {
      EXPECT_EQ(second.left(), first.left());
      EXPECT_EQ(second.top() - first.bottom() - 1, 12) << "one under the other";
      EXPECT_EQ(first.left(), 16);
      // On a phone the cards are stacked with a 16 px margin on each side.
      EXPECT_LE(first.right() + 1 + 16, screen->salesList()->viewport()->width());
    }
  }
}

TEST_F(HistoryScreenTest, TheColumnFollowsTheWindowBothWays) {
  // A column built at one width and then resized is as wide as one built at
  // the new width: the cap is not the one of the width it was built at.
  const auto columnWidth = [&](HistoryScreen* screen) {
    // Posted layout events are delivered first, so the width read reflects the latest resize.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return screen->column() ? screen->column()->width() : -1;
  };
  std::map<int, int> fresh;
  for (int width : {800, 1280, 1700}) fresh[width] = columnWidth(open(width));
  // At 800 the column is the window less 32 px of margins; at 1280 it is capped at 1140, as
  // contentMaxWidth gives for that width.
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
    // A resize in either direction must converge to the width a freshly built screen has at the
    // new size.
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
  EXPECT_EQ(labels,
            QStringList({"Hari Ini", "Kemarin", "7 Hari Terakhir", "30 Hari Terakhir", "Semua", "Pilih Tanggal..."}));
  server.clearRecorded();
  sheet->row("Semua")->click();
  // Choosing "Semua" sends exactly one GET /sales and updates both the controller's label and the
  // filter box text.
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/sales") == 1 && !screen->controller().isLoading(); }));
  EXPECT_EQ(screen->controller().filterLabel(), "Semua");
  EXPECT_EQ(screen->findChild<QLabel*>("boxText")->text(), "Semua");

  // The custom range opens from the first selectable day after "Semua".
  QTest::mouseClick(screen->filterButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->filterSheet().isActive(); }));
  // The custom row is looked up by its key "custom", not by its visible label.
  qobject_cast<OptionSheet*>(screen->filterSheet().content())->row("custom")->click();
  ASSERT_TRUE(waitFor([&] { return screen->rangePicker().isActive(); }));
  auto* picker = qobject_cast<DatePickerDialog*>(screen->rangePicker().content());
  ASSERT_NE(picker, nullptr);
  // The picker opens with the first selectable day already selected, here 1 January 2020.
  EXPECT_EQ(picker->selectedFirst(), QDate(2020, 1, 1));
  const QDate today = QDate::currentDate();
  picker->tapDay(today.addDays(-2));
  // Tapping the later day first and then the earlier one still yields an ordered range: the start
  // is five days ago and the end is two days ago.
  picker->tapDay(today.addDays(-5));
  picker->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] {
    return !screen->controller().isLoading() && screen->controller().startDate().date() == today.addDays(-5);
  }));
  // The picked end day is widened to its last second, as for presets.
  EXPECT_EQ(screen->controller().endDate(), QDateTime(today.addDays(-2), QTime(23, 59, 59)));
  EXPECT_EQ(screen->controller().filterLabel(), HistoryLabels::formatShortDate(today.addDays(-5)) + " - " +
                                                    HistoryLabels::formatShortDate(today.addDays(-2)));
}

TEST_F(HistoryScreenTest, ACardOpensItsDetailByMouseKeyboardAndTheAccessibilityLayer) {
  HistoryScreen* screen = open(800);
  const int row = rowOf(screen, 1);
  ASSERT_GE(row, 0);
  const auto openedSale = [&]() -> qint64 {
    auto* detail = qobject_cast<TransactionDetailScreen*>(nav.currentContext());
    // Returns 0 while the top route is not a transaction detail screen.
    return detail ? detail->controller().sale().id : 0;
  };
  const std::pair<const char*, std::function<void(QListView*, const QModelIndex&)>> ways[] = {
      {"click",
       [](QListView* list, const QModelIndex& index) {
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
       }},
      {"Enter",
       [](QListView* list, const QModelIndex& index) {
         list->setFocus();
         list->setCurrentIndex(index);
         QTest::keyClick(list, Qt::Key_Return);
       }},
      {"Space",
       [](QListView* list, const QModelIndex& index) {
         list->setFocus();
         list->setCurrentIndex(index);
         QTest::keyClick(list, Qt::Key_Space);
       }},
      {"accessible action",
       [](QListView* list, const QModelIndex& index) {
         // The accessibility child index equals the model row here, and the first action the item
         // offers is the one invoked.
         QAccessibleInterface* item = QAccessible::queryAccessibleInterface(list)->child(index.row());
         ASSERT_NE(item, nullptr);
         ASSERT_NE(item->actionInterface(), nullptr);
         const QStringList actions = item->actionInterface()->actionNames();
         ASSERT_FALSE(actions.isEmpty());
         item->actionInterface()->doAction(actions.first());
       }},
  };
  for (const auto& [way, press] : ways) {
    SCOPED_TRACE(way);
    QListView* list = screen->salesList();
    ASSERT_NE(list, nullptr);
    press(list, list->model()->index(row, 0));
    // Every way of pressing must open the detail of sale 1.
    ASSERT_TRUE(waitFor([&] { return openedSale() == 1; }));
    // The press must not leave a highlighted card behind when the screen is shown again.
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty()) << "no row is left selected";
    nav.pop();
    // The pop is awaited, so the next way starts from the history screen.
    ASSERT_TRUE(waitFor([&] { return topRouteClass() == "HistoryScreen"; }));
  }
  // Arrow keys move between the cards without opening one.
  QListView* list = screen->salesList();
  list->setFocus();
  list->setCurrentIndex(list->model()->index(0, 0));
  // At 800 px the grid has two columns laid out left to right, so Right moves the current card; it
  // must not count as a press.
  QTest::keyClick(list, Qt::Key_Right);
  QCoreApplication::processEvents();
  EXPECT_EQ(topRouteClass(), "HistoryScreen");
}

TEST_F(HistoryScreenTest, AFailureOffersCobaLagi) {
  HistoryScreen* screen = open(800);
  // The fault is scripted for one request only, so the refresh fails while the retry gets the
  // normal list.
  server.script("GET", "/sales", devserver::Fault::reply(500, Json{{"message", "Server sibuk"}}), 1);
  screen->refreshData();
  ASSERT_TRUE(waitFor([&] { return !screen->controller().isLoading(); }));
  auto* error = screen->findChild<ErrorView*>();
  ASSERT_NE(error, nullptr);
  // While the error is shown, the list is removed rather than left holding stale rows.
  EXPECT_EQ(screen->salesList(), nullptr);
  EXPECT_TRUE(textsOf(error, QString()).join(" ").contains("Server sibuk"));
  QTest::mouseClick(error->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] {
    // The retry reloads, and the list comes back with both seeded sales.
    return !screen->controller().isLoading() && screen->salesList() && screen->salesList()->model()->rowCount() == 2;
  }));
}

}  // namespace
