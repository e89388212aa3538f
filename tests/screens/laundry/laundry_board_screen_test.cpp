// The order board against the stand-in's laundry tenant.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include "laundry_fixture.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "screens/laundry/laundry_board_screen.h"
#include "screens/laundry/laundry_create_screen.h"
#include "screens/laundry/laundry_payment_method_sheet.h"
#include "screens/laundry/laundry_report_screen.h"
#include "screens/shell/settings_screen.h"
#include "widgets/settings_menu_tile.h"
#include "widgets/confirm_dialog.h"

using namespace std::chrono_literals;

namespace {

class LaundryBoardTest : public LaundryFixture {
 protected:
  LaundryBoardScreen* openBoard() {
    auto* board = open(new LaundryBoardScreen);
    EXPECT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
    return board;
  }

  static QPushButton* button(LaundryBoardScreen* board, qint64 id, const char* name) {
    QWidget* card = board->cardOf(id);
    return card ? card->findChild<QPushButton*>(name) : nullptr;
  }

  static QStringList buttonTexts(LaundryBoardScreen* board, qint64 id) {
    QStringList texts;
    for (QPushButton* b : board->cardOf(id)->findChildren<QPushButton*>()) texts << b->text();
    return texts;
  }

  const devserver::RecordedRequest& lastOrdersRequest() {
    static devserver::RecordedRequest last;
    last = server.requestsTo("GET", "/laundry/orders").back();
    return last;
  }

  static bool hasKey(const devserver::QueryPairs& query, const char* key) {
    for (const auto& [k, v] : query)
      if (k == key) return true;
    return false;
  }
};

TEST_F(LaundryBoardTest, CardsShowEveryStatusWithItsButtons) {
  LaundryBoardScreen* board = openBoard();
  ASSERT_EQ(board->controller()->orders().size(), 7);
  struct Case {
    qint64 id;
    const char* status;
    QStringList buttons;
  };
  const Case cases[] = {
      {1, "Diambil", {}},                                        // delivered, paid
      {2, "Dibatalkan", {"Bayar"}},                              // cancelled, unpaid
      {3, "Siap", {"Tandai Diambil", "Batalkan"}},               // ready, paid
      {4, "Siap", {"Tandai Diambil", "Bayar", "Batalkan"}},      // ready, unpaid
      {5, "Dicuci", {"Tandai Siap", "Bayar", "Batalkan"}},       // washing
      {6, "Diterima", {"Proses Cuci", "Bayar", "Batalkan"}},     // received
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_NE(board->cardOf(c.id), nullptr);
    EXPECT_EQ(board->cardOf(c.id)->findChild<QWidget*>("statusBadge")->findChild<QLabel*>("badgeText")->text(), c.status);
    EXPECT_EQ(buttonTexts(board, c.id), c.buttons);
  }
  // The order without a customer shows "-".
  QStringList texts;
  for (QLabel* l : board->cardOf(6)->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains("-"));
}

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
  QTest::mouseClick(board->chips().at(0), Qt::LeftButton);  // "Semua", already selected
  QTest::mouseClick(board->chips().at(3), Qt::LeftButton);  // "Siap"
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading() && requests("GET", "/laundry/orders") == 1; }));
  EXPECT_EQ(lastOrdersRequest().query, (devserver::QueryPairs{{"page", "1"}, {"per_page", "50"}, {"status", "ready"}}));
  EXPECT_TRUE(board->chips().at(3)->isChecked());
  EXPECT_FALSE(board->chips().at(0)->isChecked());
  EXPECT_EQ(board->controller()->orders().size(), 2);

  QTest::mouseClick(board->chips().at(5), Qt::LeftButton);
  QTest::mouseClick(board->chips().at(5), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  EXPECT_EQ(requests("GET", "/laundry/orders"), 2);
}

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
  for (const LaundryOrder& o : board->controller()->orders()) EXPECT_EQ(o.status, "ready");
  EXPECT_FALSE(board->controller()->isLoading());
}

TEST_F(LaundryBoardTest, AMoveReloadsAndARefusedOneShowsTheServersMessage) {
  LaundryBoardScreen* board = openBoard();
  QTest::mouseClick(button(board, 6, "nextAction"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Status berhasil diperbarui") && !board->controller()->isBusy(6); }));
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  EXPECT_EQ(laundryStatusLabel(board->controller()->orders().at(1).status), "Dicuci");  // order 6, newest but one

  server.script("POST", "/laundry/orders/{id}/status",
                devserver::Fault::reply(422, {{"message", "Order sedang diproses kasir lain."}}), 1);
  const int loads = requests("GET", "/laundry/orders");
  QTest::mouseClick(button(board, 5, "nextAction"), Qt::LeftButton);
  EXPECT_FALSE(button(board, 5, "nextAction")->isEnabled());
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Order sedang diproses kasir lain."); }));
  EXPECT_EQ(kinds.at(snacks.indexOf("Order sedang diproses kasir lain.")), SnackKind::Error);
  EXPECT_FALSE(board->controller()->isBusy(5));
  for (const char* name : {"nextAction", "payAction", "cancelAction"}) EXPECT_TRUE(button(board, 5, name)->isEnabled()) << name;
  EXPECT_EQ(requests("GET", "/laundry/orders"), loads);

  // A move the stand-in's table refuses comes back the same way.
  LaundryOrder stale = board->controller()->orders().at(0);
  stale.id = 1;  // delivered
  kaveron::test::runTask(board->controller()->moveStatus(stale, "washing"));
  EXPECT_TRUE(snacks.last().startsWith("Status order tidak dapat diubah")) << snacks.last().toStdString();
}

TEST_F(LaundryBoardTest, ADismissedDialogOrSheetSendsNothing) {
  LaundryBoardScreen* board = openBoard();
  // The cancel dialog: "Tidak", then Esc.
  for (bool useButton : {true, false}) {
    QTest::mouseClick(button(board, 4, "cancelAction"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
    auto* dialog = qobject_cast<ConfirmDialog*>(nav.top().content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChildren<QLabel*>().at(1)->text(), "Batalkan order LDR-00004?");
    if (useButton) QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else nav.maybePop();
    ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));
  }
  // The payment sheet, closed without a choice.
  QTest::mouseClick(button(board, 4, "payAction"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
  nav.maybePop();
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Page; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(requests("POST", "/laundry/orders/{id}/status"), 0);
  EXPECT_EQ(requests("POST", "/laundry/orders/{id}/pay"), 0);
  EXPECT_TRUE(button(board, 4, "payAction")->isEnabled());

  // "Ya, Batalkan" cancels.
  QTest::mouseClick(button(board, 4, "cancelAction"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
  QTest::mouseClick(qobject_cast<ConfirmDialog*>(nav.top().content())->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Status berhasil diperbarui"); }));
  EXPECT_EQ(server.requestsTo("POST", "/laundry/orders/{id}/status").at(0).json(), Json({{"status", "cancelled"}}));
}

TEST_F(LaundryBoardTest, TwoQuickBayarTapsSendOneRequest) {
  LaundryBoardScreen* board = openBoard();
  server.script("POST", "/laundry/orders/{id}/pay", devserver::Fault::delay(400ms), 1);
  const LaundryOrder order = board->controller()->orders().at(3);  // order 4
  ASSERT_EQ(order.id, 4);
  QTest::mouseClick(button(board, 4, "payAction"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
  auto* sheet = qobject_cast<LaundryPaymentMethodSheet*>(nav.top().content());
  ASSERT_NE(sheet, nullptr);
  QTest::mouseClick(sheet->rows().at(1), Qt::LeftButton);  // QRIS
  ASSERT_TRUE(waitFor([&] { return board->controller()->isBusy(4); }));
  // The second tap: the button is off, and the action itself refuses too.
  EXPECT_FALSE(button(board, 4, "payAction")->isEnabled());
  QTest::mouseClick(button(board, 4, "payAction"), Qt::LeftButton);
  kaveron::test::runTask(board->controller()->pay(order, "cash"));
  EXPECT_EQ(nav.top().kind(), RouteKind::Page);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Pembayaran dicatat") && !board->controller()->isBusy(4); }));
  EXPECT_EQ(requests("POST", "/laundry/orders/{id}/pay"), 1);
  const auto pay = server.requestsTo("POST", "/laundry/orders/{id}/pay").at(0);
  EXPECT_EQ(pay.body, R"({"method":"qris","amount":0.0})");
  EXPECT_FALSE(pay.header("Idempotency-Key").empty());
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  EXPECT_EQ(buttonTexts(board, 4), (QStringList{"Tandai Diambil", "Batalkan"}));
}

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
  RouteHandle::of(nav.currentContext()).closeWith(true);
  ASSERT_TRUE(waitFor([&] { return requests("GET", "/laundry/orders") == loads + 1; }));

  QTest::mouseClick(board->reportButton(), Qt::LeftButton);
  EXPECT_TRUE(waitFor([&] { return qobject_cast<LaundryReportScreen*>(nav.currentContext()) != nullptr; }));
  // Back to the board, and let the board's wait on the report's page end
  // (waiters resume from the event loop).
  QPointer<QWidget> report = nav.currentContext();
  nav.maybePop();
  EXPECT_TRUE(waitFor([&] { return report.isNull(); }));
  QCoreApplication::processEvents();
}

TEST_F(LaundryBoardTest, AFailedLoadShowsTheEmptyViewAndTheMessage) {
  server.script("GET", "/laundry/orders", devserver::Fault::reply(500, {{"message", "Server sibuk"}}), 1);
  LaundryBoardScreen* board = openBoard();
  EXPECT_TRUE(board->controller()->orders().isEmpty());
  EXPECT_EQ(board->state(), PageScaffold::State::Empty);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Server sibuk"); }));
  server.script("GET", "/laundry/orders", devserver::Fault::raw(502, "<html>", "text/html"), 1);
  kaveron::test::runTask(board->controller()->fetch());
  EXPECT_EQ(snacks.last(), "Gagal memuat data laundry");
  server.script("GET", "/laundry/orders", devserver::Fault::reply(200, Json::parse(R"({"data":{"items":[{"id":"x"}]}})")), 1);
  kaveron::test::runTask(board->controller()->fetch());
  EXPECT_EQ(snacks.last(), "Terjadi kesalahan");
}

TEST_F(LaundryBoardTest, TheLaundryOwnersSettingsTabOpensTheBoard) {
  auto* settings = open(new SettingsScreen({}, {}));
  SettingsMenuTile* tile = nullptr;
  ASSERT_TRUE(waitFor([&] { return (tile = settings->menuTile("Laundry")) != nullptr; }));
  QTest::mouseClick(tile, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<LaundryBoardScreen*>(nav.currentContext()) != nullptr; }));
  auto* board = qobject_cast<LaundryBoardScreen*>(nav.currentContext());
  ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
  EXPECT_EQ(board->controller()->orders().size(), 7);
}

}  // namespace
