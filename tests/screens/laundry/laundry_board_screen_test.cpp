// The order board against the stand-in's laundry tenant.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>

#include "laundry_fixture.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "screens/laundry/laundry_board_screen.h"
#include "screens/laundry/laundry_create_screen.h"
#include "screens/laundry/laundry_order_model.h"
#include "screens/laundry/laundry_payment_method_sheet.h"
#include "screens/laundry/laundry_report_screen.h"
#include "screens/shell/settings_screen.h"
#include "widgets/settings_menu_tile.h"
#include "widgets/button_row_list_view.h"
#include "widgets/confirm_dialog.h"

using namespace std::chrono_literals;

namespace {

class LaundryBoardTest : public LaundryFixture {
 protected:
  // Opens the board and waits until the controller's first load has ended, so every test starts
  // with the rows already in the model. The check is EXPECT rather than ASSERT because gtest's
  // ASSERT cannot be used in a function that returns a value.
  LaundryBoardScreen* openBoard() {
    auto* board = open(new LaundryBoardScreen);
    EXPECT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
    return board;
  }

  using Kind = LaundryCardButton::Kind;

  // Looks the order up by id on every call instead of keeping an index, because a reload can put
  // the same order on a different row.
  static QModelIndex rowOf(LaundryBoardScreen* board, qint64 id) {
    return board->orderRows()->index(board->orderRows()->rowOf(id));
  }

  // A click in the middle of the card's painted button.
  static void click(LaundryBoardScreen* board, qint64 id, Kind kind) {
    // buttonArea gives the rectangle, in viewport coordinates, where the card paints that button.
    // An empty rectangle means the card has no such button for the order's current state; order 1,
    // delivered and paid, has none at all.
    const QRect area = board->buttonArea(id, kind);
    ASSERT_FALSE(area.isEmpty()) << "order " << id << " shows no such button";
    // The click goes to the viewport because cards are painted, not built from child widgets. The
    // centre keeps the press and the release inside the same button.
    QTest::mouseClick(board->orderList()->viewport(), Qt::LeftButton, {}, area.center());
  }

  // False while an action for that order is running. The board then turns off every button on the
  // row, so it takes no clicks or key presses.
  static bool takesInput(LaundryBoardScreen* board, qint64 id) {
    return board->orderList()->buttonsEnabled(rowOf(board, id));
  }

  static QStringList buttonTexts(LaundryBoardScreen* board, qint64 id) {
    return board->orderList()->buttonLabels(rowOf(board, id));
  }

  // The order's row as the accessibility layer shows it.
  static QAccessibleInterface* accessibleRow(LaundryBoardScreen* board, qint64 id) {
    // Returns null if the list has no accessible interface, so callers check the pointer before
    // using the row.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(board->orderList());
    return list ? list->child(board->orderRows()->rowOf(id)) : nullptr;
  }

  // Copies the latest GET /laundry/orders into a function-local static and returns a reference to
  // it. The caller can then read it even after later requests are recorded. Each call overwrites
  // the copy, and back() needs at least one recorded request.
  const devserver::RecordedRequest& lastOrdersRequest() {
    static devserver::RecordedRequest last;
    last = server.requestsTo("GET", "/laundry/orders").back();
    return last;
  }

  // The query is an ordered list of pairs, so this is a linear scan. It proves the key is absent
  // altogether, not just empty.
  static bool hasKey(const devserver::QueryPairs& query, const char* key) {
    for (const auto& [k, v] : query)
      if (k == key) return true;
    return false;
  }
};

// The table ties each order's status label to the buttons its card paints, in painted order. The
// order is the next move, then "Bayar" while unpaid, then "Batalkan" unless the order is finished.
// A paid order drops "Bayar". A cancelled but unpaid order keeps only "Bayar".
TEST_F(LaundryBoardTest, CardsShowEveryStatusWithItsButtons) {
  LaundryBoardScreen* board = openBoard();
  // The tenant's data holds seven orders, ids 1 to 7; the cases and the later tests rely on those
  // ids.
  ASSERT_EQ(board->controller()->orders().size(), 7);
  struct Case {
    qint64 id;
    const char* status;
    QStringList buttons;
  };
  const Case cases[] = {
      {1, "Diambil", {}},                                     // delivered, paid
      {2, "Dibatalkan", {"Bayar"}},                           // cancelled, unpaid
      {3, "Siap", {"Tandai Diambil", "Batalkan"}},            // ready, paid
      {4, "Siap", {"Tandai Diambil", "Bayar", "Batalkan"}},   // ready, unpaid
      {5, "Dicuci", {"Tandai Siap", "Bayar", "Batalkan"}},    // washing
      {6, "Diterima", {"Proses Cuci", "Bayar", "Batalkan"}},  // received
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(rowOf(board, c.id).isValid());
    EXPECT_EQ(rowOf(board, c.id).data(LaundryOrderModel::StatusLabelRole).toString(), c.status);
    EXPECT_EQ(buttonTexts(board, c.id), c.buttons);
  }
  // The order without a customer shows "-".
  EXPECT_EQ(rowOf(board, 6).data(LaundryOrderModel::CustomerRole).toString(), "-");
}

// Rows come newest first, so the ids run 7 down to 1.
TEST_F(LaundryBoardTest, RowsShowTheCardsTextsNewestFirstAsPaintedRows) {
  LaundryBoardScreen* board = openBoard();
  LaundryOrderModel* rows = board->orderRows();
  QList<qint64> ids;
  for (int row = 0; row < rows->rowCount(); ++row) ids << rows->orderAt(row).id;
  EXPECT_EQ(ids, (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
  // No widget per card.
  EXPECT_TRUE(board->orderList()->viewport()->findChildren<QWidget*>().isEmpty());

  struct Case {
    qint64 id;
    const char* ref;
    const char* customer;
    const char* phone;
    const char* total;
    // Each item is flattened to "name|note|quantity". An empty note leaves two bars side by side,
    // as in "Cuci Setrika||4.5 kg".
    QStringList items;  // name | note | quantity
    bool paid;
    // Compared through rgba(), so the expected values include the alpha byte.
    QRgb statusColour;
  };
  const Case cases[] = {
      {1, "LDR-00001", "Budi Santoso", "081234567001", "Rp40.500", {"Cuci Setrika||4.5 kg"}, true, 0xFF64748B},
      {3,
       "LDR-00003",
       "Dewi Lestari",
       "081234567003",
       "Rp71.000",
       {"Bed Cover|Warna biru|2 pcs", "Cuci Kering||3 kg"},
       true,
       0xFF16A34A},
      {5, "LDR-00005", "Siti Aminah", "081234567005", "Rp58.500", {"Cuci Setrika||6.5 kg"}, false, 0xFF6366F1},
      {6, "LDR-00006", "-", "", "Rp15.000", {"Setrika Saja||3 kg"}, false, 0xFFF59E0B},
  };
  // The time is checked by its shape, not its value: day, Indonesian month abbreviation, year,
  // then 24-hour time.
  const QRegularExpression time(
      QStringLiteral("^\\d{1,2} (Jan|Feb|Mar|Apr|Mei|Jun|Jul|Agt|Sep|Okt|Nov|Des) \\d{4}, \\d\\d:\\d\\d$"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QModelIndex row = rowOf(board, c.id);
    EXPECT_EQ(row.data(LaundryOrderModel::RefRole).toString(), c.ref);
    EXPECT_TRUE(time.match(row.data(LaundryOrderModel::TimeRole).toString()).hasMatch())
        << row.data(LaundryOrderModel::TimeRole).toString().toStdString();
    EXPECT_EQ(row.data(LaundryOrderModel::CustomerRole).toString(), c.customer);
    EXPECT_EQ(row.data(LaundryOrderModel::PhoneRole).toString(), c.phone);
    EXPECT_EQ(row.data(LaundryOrderModel::TotalRole).toString(), c.total);
    QStringList items;
    for (const LaundryOrderModel::Item& item : rows->itemsAt(row.row()))
      items << item.name + "|" + item.note + "|" + item.quantity;
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(row.data(LaundryOrderModel::PaidRole).toBool(), c.paid);
    EXPECT_EQ(row.data(LaundryOrderModel::StatusColourRole).value<QColor>().rgba(), c.statusColour);
  }
  // A reader hears the whole card.
  EXPECT_EQ(rowOf(board, 3).data(Qt::AccessibleTextRole).toString(),
            "LDR-00003, " + rowOf(board, 3).data(LaundryOrderModel::TimeRole).toString() +
                ", Siap, Pelanggan Dewi Lestari, No. HP 081234567003, Total Rp71.000, Bed Cover (Warna biru) 2 pcs, "
                "Cuci Kering 3 kg, Lunas");
}

// Three clicks that must not act: one 200 px right of "Bayar", one on the card's text, and one
// that presses on "Bayar" but releases a button height lower. A press and a release have to fall
// on the same button.
TEST_F(LaundryBoardTest, OnlyAClickOnAButtonActs) {
  LaundryBoardScreen* board = openBoard();
  QWidget* viewport = board->orderList()->viewport();
  const QRect pay = board->buttonArea(4, Kind::Pay);
  // Beside the buttons, on the card's text, and a press dragged off "Bayar".
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(pay.right() + 200, pay.center().y()));
  QTest::mouseClick(viewport, Qt::LeftButton, {},
                    board->orderList()->visualRect(rowOf(board, 4)).topLeft() + QPoint(30, 20));
  QTest::mousePress(viewport, Qt::LeftButton, {}, pay.center());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, pay.center() + QPoint(0, pay.height()));
  QCoreApplication::processEvents();
  // Still on a Page route, so none of the three opened the payment sheet.
  EXPECT_EQ(nav.top().kind(), RouteKind::Page);

  // A real click on "Bayar" opens the payment sheet as a bottom sheet. It is popped so the test
  // ends back on the board.
  click(board, 4, Kind::Pay);
  EXPECT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
  nav.maybePop();
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));
}

// Focus first lands on the newest row (order 7), on its first button. Down changes the row, Left
// and Right change the button, and Return or Space press it.
TEST_F(LaundryBoardTest, TheKeyboardMovesAlongTheCardsAndPresses) {
  LaundryBoardScreen* board = openBoard();
  ButtonRowListView* list = board->orderList();
  nav.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&nav));
  list->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(waitFor([&] { return list->hasFocus(); }));
  // The first card, on its first button.
  EXPECT_EQ(list->currentIndex(), rowOf(board, 7));
  EXPECT_EQ(list->focusedButton(rowOf(board, 7)), 0);

  QTest::keyClick(list, Qt::Key_Down);  // order 6: "Proses Cuci", "Bayar", "Batalkan"
  ASSERT_EQ(list->currentIndex(), rowOf(board, 6));
  // From button 0 to 1, which on order 6 is "Bayar"; Return then opens the payment sheet.
  QTest::keyClick(list, Qt::Key_Right);
  EXPECT_EQ(list->focusedButton(rowOf(board, 6)), 1);
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
  nav.maybePop();
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));

  // Left from the first button wraps to the last.
  list->setFocus(Qt::TabFocusReason);
  // Focus comes back on button 1. The first Left goes to 0 and the second wraps to the last, 2
  // ("Batalkan").
  QTest::keyClick(list, Qt::Key_Left);
  QTest::keyClick(list, Qt::Key_Left);
  EXPECT_EQ(list->focusedButton(rowOf(board, 6)), 2);
  QTest::keyClick(list, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
  auto* dialog = qobject_cast<ConfirmDialog*>(nav.top().content());
  ASSERT_NE(dialog, nullptr);
  // The dialog's second label holds the question, named by the order's ref.
  EXPECT_EQ(dialog->findChildren<QLabel*>().at(1)->text(), "Batalkan order LDR-00006?");
  nav.maybePop();
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));
  // The dismissed dialog sent no status change.
  EXPECT_EQ(requests("POST", "/laundry/orders/{id}/status"), 0);
}

TEST_F(LaundryBoardTest, TheAccessibilityLayerReadsTheRowsAndPressesTheirButtons) {
  LaundryBoardScreen* board = openBoard();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(board->orderList());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "Daftar Order");
  ASSERT_EQ(list->childCount(), 7);
  QAccessibleInterface* row = accessibleRow(board, 6);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->role(), QAccessible::ListItem);
  EXPECT_EQ(row->text(QAccessible::Name), rowOf(board, 6).data(Qt::AccessibleTextRole).toString());
  // Order 6 is the second row in newest-first order, so its index is 1.
  EXPECT_EQ(list->indexOfChild(row), 1);
  QStringList names;
  for (int i = 0; i < row->childCount(); ++i) {
    EXPECT_EQ(row->child(i)->role(), QAccessible::Button);
    EXPECT_EQ(row->child(i)->parent(), row);
    names << row->child(i)->text(QAccessible::Name);
  }
  EXPECT_EQ(names, (QStringList{"Proses Cuci", "Bayar", "Batalkan"}));
  // The button stands where it is painted.
  const QRect painted = board->buttonArea(6, Kind::Next);
  // Accessible rectangles are in screen coordinates, so the painted viewport rectangle is mapped
  // to global before comparing.
  EXPECT_EQ(row->child(0)->rect(), QRect(board->orderList()->viewport()->mapToGlobal(painted.topLeft()), painted.size()));

  // "Proses Cuci" pressed through the layer moves the order on; while it
  // runs the row's buttons are disabled there too and cannot be pressed.
  server.script("POST", "/laundry/orders/{id}/status", devserver::Fault::delay(400ms), 1);
  QAccessibleActionInterface* next = row->child(0)->actionInterface();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->actionNames().contains(QAccessibleActionInterface::pressAction()));
  next->doAction(QAccessibleActionInterface::pressAction());
  // While the move runs, both buttons report disabled and "press" leaves the action list. Pressing
  // "Batalkan" then opens no dialog and sends nothing; the single POST below shows that.
  ASSERT_TRUE(waitFor([&] { return board->controller()->isBusy(6); }));
  EXPECT_TRUE(row->child(0)->state().disabled);
  EXPECT_TRUE(row->child(2)->state().disabled);
  EXPECT_FALSE(next->actionNames().contains(QAccessibleActionInterface::pressAction()));
  row->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Status berhasil diperbarui") && !board->controller()->isBusy(6); }));
  EXPECT_EQ(nav.top().kind(), RouteKind::Page);  // no cancel dialog
  ASSERT_EQ(requests("POST", "/laundry/orders/{id}/status"), 1);
  // The move from received is "washing".
  EXPECT_EQ(server.requestsTo("POST", "/laundry/orders/{id}/status").at(0).json(), Json({{"status", "washing"}}));
  // The reloaded rows: order 6 is washing now.
  QAccessibleInterface* reloaded = accessibleRow(board, 6);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_TRUE(reloaded->text(QAccessible::Name).contains(", Dicuci, "));
  EXPECT_EQ(reloaded->child(0)->text(QAccessible::Name), "Tandai Siap");
  EXPECT_FALSE(reloaded->child(0)->state().disabled);
}

// Three keystrokes end in a single request that carries the whole text "Dew", along with the page
// and per_page values.
TEST_F(LaundryBoardTest, QuickEditsSendOneSearchAndClearingDropsIt) {
  LaundryBoardScreen* board = openBoard();
  server.clearRecorded();
  QSignalSpy finished(board->controller(), &LaundryBoardController::fetchFinished);
  QTest::keyClicks(board->searchField(), "Dew");
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(requests("GET", "/laundry/orders"), 1);
  EXPECT_EQ(lastOrdersRequest().query, (devserver::QueryPairs{{"page", "1"}, {"per_page", "50"}, {"search", "Dew"}}));
  ASSERT_EQ(board->controller()->orders().size(), 1);
  EXPECT_EQ(board->controller()->orders().at(0).customerName, "Dewi Lestari");

  // Emptying the field fetches again with no search key at all, which brings back all seven
  // orders.
  board->searchField()->selectAll();
  QTest::keyClick(board->searchField(), Qt::Key_Delete);
  ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
  EXPECT_EQ(requests("GET", "/laundry/orders"), 2);
  EXPECT_FALSE(hasKey(lastOrdersRequest().query, "search"));
  EXPECT_EQ(board->controller()->orders().size(), 7);
}

TEST_F(LaundryBoardTest, ChipsFilterAndTheSelectedOneSendsNothing) {
  LaundryBoardScreen* board = openBoard();
  server.clearRecorded();
  // Clicking the chip that is already selected sends no request. Only the "Siap" click counts,
  // which is why the count waited for is 1.
  QTest::mouseClick(board->chips().at(0), Qt::LeftButton);  // "Semua", already selected
  QTest::mouseClick(board->chips().at(3), Qt::LeftButton);  // "Siap"
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading() && requests("GET", "/laundry/orders") == 1; }));
  EXPECT_EQ(lastOrdersRequest().query, (devserver::QueryPairs{{"page", "1"}, {"per_page", "50"}, {"status", "ready"}}));
  EXPECT_TRUE(board->chips().at(3)->isChecked());
  EXPECT_FALSE(board->chips().at(0)->isChecked());
  EXPECT_EQ(board->controller()->orders().size(), 2);

  // The first click selects chip 5 and loads once. The second lands on the now-selected chip and
  // sends nothing, so two loads in all.
  QTest::mouseClick(board->chips().at(5), Qt::LeftButton);
  QTest::mouseClick(board->chips().at(5), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  EXPECT_EQ(requests("GET", "/laundry/orders"), 2);
}

// The first setStatus request is slowed by 600 ms and the second is answered first. Both fetches
// finish, but the rows must come from the later request, not from the slow answer arriving last.
TEST_F(LaundryBoardTest, OverlappingLoadsEndOnTheLatestRequest) {
  LaundryBoardScreen* board = openBoard();
  // The opening loads are counted apart: "the slow one has arrived" must mean
  // the first of the two below.
  server.clearRecorded();
  QSignalSpy finished(board->controller(), &LaundryBoardController::fetchFinished);
  server.script("GET", "/laundry/orders", devserver::Fault::delay(600ms), 1);
  board->controller()->setStatus("washing");  // slow
  ASSERT_TRUE(waitFor([&] { return requests("GET", "/laundry/orders") == 1; }));
  board->controller()->setStatus("ready");  // answered first
  ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
  ASSERT_EQ(board->controller()->orders().size(), 2);
  // Every order being "ready" shows the slow "washing" answer did not overwrite the newer rows.
  for (const LaundryOrder& o : board->controller()->orders()) EXPECT_EQ(o.status, "ready");
  EXPECT_FALSE(board->controller()->isLoading());
}

// A successful move shows the success snack and reloads. A refused move shows the server's message
// as an error, leaves the row's buttons as they were and does not reload.
TEST_F(LaundryBoardTest, AMoveReloadsAndARefusedOneShowsTheServersMessage) {
  LaundryBoardScreen* board = openBoard();
  click(board, 6, Kind::Next);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Status berhasil diperbarui") && !board->controller()->isBusy(6); }));
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  // Index 1 is order 6, because order 7 comes first in newest-first order.
  EXPECT_EQ(laundryStatusLabel(board->controller()->orders().at(1).status), "Dicuci");  // order 6, newest but one

  server.script("POST", "/laundry/orders/{id}/status",
                devserver::Fault::reply(422, {{"message", "Order sedang diproses kasir lain."}}), 1);
  const int loads = requests("GET", "/laundry/orders");
  click(board, 5, Kind::Next);
  // Checked straight after the click: the row is off while the move is in flight.
  EXPECT_FALSE(takesInput(board, 5));
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Order sedang diproses kasir lain."); }));
  EXPECT_EQ(kinds.at(snacks.indexOf("Order sedang diproses kasir lain.")), SnackKind::Error);
  EXPECT_FALSE(board->controller()->isBusy(5));
  EXPECT_TRUE(takesInput(board, 5));
  EXPECT_EQ(buttonTexts(board, 5), (QStringList{"Tandai Siap", "Bayar", "Batalkan"}));
  // The GET count is unchanged, so a refused move triggers no reload.
  EXPECT_EQ(requests("GET", "/laundry/orders"), loads);

  // A move the stand-in's table refuses comes back the same way.
  LaundryOrder stale = board->controller()->orders().at(0);
  // A copy of order 7 given id 1 (delivered) goes straight to moveStatus and skips the buttons.
  // The server refuses to move a delivered order, and that refusal reaches the snack.
  stale.id = 1;  // delivered
  kaveron::test::runTask(board->controller()->moveStatus(stale, "washing"));
  EXPECT_TRUE(snacks.last().startsWith("Status order tidak dapat diubah")) << snacks.last().toStdString();
}

TEST_F(LaundryBoardTest, ADismissedDialogOrSheetSendsNothing) {
  LaundryBoardScreen* board = openBoard();
  // The cancel dialog: "Tidak", then Esc.
  for (bool useButton : {true, false}) {
    click(board, 4, Kind::Cancel);
    ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
    auto* dialog = qobject_cast<ConfirmDialog*>(nav.top().content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChildren<QLabel*>().at(1)->text(), "Batalkan order LDR-00004?");
    if (useButton) QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else nav.maybePop();
    ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));
  }
  // The payment sheet, closed without a choice.
  click(board, 4, Kind::Pay);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
  nav.maybePop();
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));
  // Lets any send still queued from the dismissals get recorded before the counts are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(requests("POST", "/laundry/orders/{id}/status"), 0);
  EXPECT_EQ(requests("POST", "/laundry/orders/{id}/pay"), 0);
  EXPECT_TRUE(takesInput(board, 4));

  // "Ya, Batalkan" cancels.
  click(board, 4, Kind::Cancel);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
  // Confirming is the only path in this test that sends. The POST at index 0 is therefore this
  // cancel.
  QTest::mouseClick(qobject_cast<ConfirmDialog*>(nav.top().content())->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Status berhasil diperbarui"); }));
  EXPECT_EQ(server.requestsTo("POST", "/laundry/orders/{id}/status").at(0).json(), Json({{"status", "cancelled"}}));
}

// The pay POST is slowed so a second tap lands while the first payment is running. Neither the
// painted button nor a direct pay() call with "cash" may send another request.
TEST_F(LaundryBoardTest, TwoQuickBayarTapsSendOneRequest) {
  LaundryBoardScreen* board = openBoard();
  server.script("POST", "/laundry/orders/{id}/pay", devserver::Fault::delay(400ms), 1);
  // Index 3 is order 4 in newest-first order: 7, 6, 5, 4.
  const LaundryOrder order = board->controller()->orders().at(3);  // order 4
  ASSERT_EQ(order.id, 4);
  click(board, 4, Kind::Pay);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
  auto* sheet = qobject_cast<LaundryPaymentMethodSheet*>(nav.top().content());
  ASSERT_NE(sheet, nullptr);
  // The sheet's second row is QRIS, which the recorded body confirms as "qris".
  QTest::mouseClick(sheet->rows().at(1), Qt::LeftButton);  // QRIS
  ASSERT_TRUE(waitFor([&] { return board->controller()->isBusy(4); }));
  // The second tap: the button is off, and the action itself refuses too.
  EXPECT_FALSE(takesInput(board, 4));
  click(board, 4, Kind::Pay);
  kaveron::test::runTask(board->controller()->pay(order, "cash"));
  EXPECT_EQ(nav.top().kind(), RouteKind::Page);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Pembayaran dicatat") && !board->controller()->isBusy(4); }));
  EXPECT_EQ(requests("POST", "/laundry/orders/{id}/pay"), 1);
  const auto pay = server.requestsTo("POST", "/laundry/orders/{id}/pay").at(0);
  // The amount goes out as 0.0 and the request carries an Idempotency-Key header.
  EXPECT_EQ(pay.body, R"({"method":"qris","amount":0.0})");
  EXPECT_FALSE(pay.header("Idempotency-Key").empty());
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  // After the reload order 4 is paid, so "Bayar" is gone from its buttons.
  EXPECT_EQ(buttonTexts(board, 4), (QStringList{"Tandai Diambil", "Batalkan"}));
}

// Leaving the new-order form without saving causes no reload. Closing it with true causes exactly
// one reload. The report page is also opened and closed to check that it gets released.
TEST_F(LaundryBoardTest, TheNewOrderFormReloadsOnlyAfterASave) {
  LaundryBoardScreen* board = openBoard();
  const int loads = requests("GET", "/laundry/orders");
  QTest::mouseClick(board->createButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<LaundryCreateScreen*>(nav.currentContext()) != nullptr; }));
  nav.maybePop();
  ASSERT_TRUE(waitFor([&] { return nav.currentContext() == board; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(requests("GET", "/laundry/orders"), loads);

  QTest::mouseClick(board->createButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<LaundryCreateScreen*>(nav.currentContext()) != nullptr; }));
  // closeWith(true) closes the form's route with a true result, and that result makes the board
  // reload once.
  RouteHandle::of(nav.currentContext()).closeWith(true);
  ASSERT_TRUE(waitFor([&] { return requests("GET", "/laundry/orders") == loads + 1; }));

  QTest::mouseClick(board->reportButton(), Qt::LeftButton);
  EXPECT_TRUE(waitFor([&] { return qobject_cast<LaundryReportScreen*>(nav.currentContext()) != nullptr; }));
  // Back to the board, and let the board's wait on the report's page end
  // (waiters resume from the event loop).
  QPointer<QWidget> report = nav.currentContext();
  nav.maybePop();
  EXPECT_TRUE(waitFor([&] { return report.isNull(); }));
  // Lets the board's wait on the report resume from the event loop, so it does not outlive the
  // test.
  QCoreApplication::processEvents();
}

// Three failures are checked in turn. A 500 with a message shows that message and leaves the Empty
// state. An HTML 502 shows the fixed load error. A 200 whose item has a string id shows the
// generic error text.
TEST_F(LaundryBoardTest, AFailedLoadShowsTheEmptyViewAndTheMessage) {
  server.script("GET", "/laundry/orders", devserver::Fault::reply(500, {{"message", "Server sibuk"}}), 1);
  LaundryBoardScreen* board = openBoard();
  EXPECT_TRUE(board->controller()->orders().isEmpty());
  EXPECT_EQ(board->state(), PageScaffold::State::Empty);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Server sibuk"); }));
  server.script("GET", "/laundry/orders", devserver::Fault::raw(502, "<html>", "text/html"), 1);
  kaveron::test::runTask(board->controller()->fetch());
  EXPECT_EQ(snacks.last(), "Gagal memuat data laundry");
  server.script("GET", "/laundry/orders",
                devserver::Fault::reply(200, Json::parse(R"({"data":{"items":[{"id":"x"}]}})")), 1);
  kaveron::test::runTask(board->controller()->fetch());
  EXPECT_EQ(snacks.last(), "Terjadi kesalahan");
}

TEST_F(LaundryBoardTest, TheLaundryOwnersSettingsTabOpensTheBoard) {
  auto* settings = open(new SettingsScreen);
  SettingsMenuTile* tile = nullptr;
  // The tiles appear only after the settings screen has loaded, so the lookup is polled until
  // "Laundry" exists.
  ASSERT_TRUE(waitFor([&] { return (tile = settings->menuTile("Laundry")) != nullptr; }));
  QTest::mouseClick(tile, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<LaundryBoardScreen*>(nav.currentContext()) != nullptr; }));
  auto* board = qobject_cast<LaundryBoardScreen*>(nav.currentContext());
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  EXPECT_EQ(board->controller()->orders().size(), 7);
}

}  // namespace
