/*
 * Drives the open-bill flow end to end against the dev server that ExactlyOnceFixture provides:
 * saving a cart as a bill, continuing one, adding rounds, settling, voiding and leaving bill mode.
 * Tests create bills through SaleService as another till would, then act through OpenBillFlow
 * (`bills`), the shared POS state (`state`) and navigation (`nav`). They check both what the
 * cashier sees (snack bars, dialogs, pages, printed receipts) and what the server recorded
 * (requests, idempotency keys, bill versions and status). Scripted faults such as applyThenStall
 * let the server apply a request but withhold its answer past the client timeout, so the retry
 * tests can show that a resend under the same Idempotency-Key changes nothing twice.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "screens/pos/bills/bill_info_sheet.h"
#include "screens/pos/bills/open_bill_card.h"
#include "screens/pos/bills/open_bill_flow.h"
#include "screens/pos/bills/open_bills_page.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/exactly_once_fixture.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/pages/success_dialog.h"
#include "services/sales/sale_service.h"
#include "support/bill_requests.h"
#include "support/run_task.h"
#include "widgets/notice_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widgets/custom_input.h"

using devserver::Fault;
using kaveron::test::runTask;
using namespace std::chrono_literals;

namespace {

// The flow's expected texts for a version conflict and for a bill that is no longer open, compared
// word for word with the snack bar.
constexpr const char* kStale = "Bill sudah diubah dari perangkat lain. Muat ulang bill lalu coba lagi.";
constexpr const char* kGone = "Bill tidak ditemukan atau sudah ditutup.";

// One bill line in the request's JSON shape, always with a discount of 0.0.
Json lineOf(int product, int quantity) {
  return Json{{"product_id", product}, {"quantity", quantity}, {"discount", 0.0}};
}

class OpenBillFlowTest : public ExactlyOnceFixture {
 protected:
  // A bill opened on the server as another till would, with these lines.
  OpenBill openOnServer(const char* name, Json items) {
    // The bill is read back with getOpenBill, so the returned OpenBill carries the server's lines
    // and version just as continuing would see them.
    const SaleResponse opened = runTask(
        SaleService().openBill(kaveron::test::billSaveOf(Json{{"order_name", name}, {"items", std::move(items)}})));
    return runTask(SaleService().getOpenBill(opened.id));
  }

  void continueBill(const OpenBill& bill) {
    runTask(bills->continueBill(bill));
    ASSERT_TRUE(state->isBillMode());
    // The text is stored before the queue is cleared, so a test can still check the message that
    // continuing showed.
    continuedSnack = nav->snackBars().currentText();
    // Snack bars queue: the next action's message must be the one showing.
    nav->snackBars().clear();
  }

  // The server's own view of the bill.
  devserver::OpenBillRecord serverBill(qint64 id) {
    // Reads the dev server's store directly by id, going around the client; an id it does not hold
    // yields a default record.
    return server.state().write([&](devserver::StoreData& d) {
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.id == id) return b;
      return devserver::OpenBillRecord{};
    });
  }

  // Waits for the action to end and answers the snack bar's text.
  QString finish(QSignalSpy& spy) {
    // A timed-out wait is recorded as a failure, but the current snack text is still returned.
    EXPECT_TRUE(waitFor([&] { return spy.count() > 0; }));
    return nav->snackBars().currentText();
  }

  void pay(PaymentResult payment) {
    // The spy has to exist before confirmSettlement runs, because QSignalSpy records only
    // emissions made after it is created.
    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    bills->confirmSettlement(payment);
    ASSERT_TRUE(waitFor([&] { return done.count() > 0; }));
  }

  QString continuedSnack;
};

TEST_F(OpenBillFlowTest, SavesTheCartAsABillThroughTheInfoSheet) {
  state->cart().add(demoLine(2, 15000, 2));
  state->cart().add(demoLine(8, 12000));
  // Cart subtotal is 2 × 15000 + 12000 = 42000, so the 10% discount expected in the body is 4200.
  state->cart().setGlobalDiscount(DiscountType::percent, 10);
  QSignalSpy done(bills, &OpenBillFlow::actionFinished);
  bills->saveOpenBill();
  ASSERT_TRUE(waitFor([&] { return top<BillInfoSheet>() != nullptr; }));
  BillInfoSheet* sheet = top<BillInfoSheet>();
  // The blanks around the name must be trimmed: the body carries "Meja 4". The guest count typed
  // here does not appear in the expected body.
  sheet->nameField()->setText(QStringLiteral(" Meja 4 "));
  sheet->guestField()->setText(QStringLiteral("2.5"));
  QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
  EXPECT_EQ(finish(done), "Bill dibuka");
  EXPECT_EQ(nav->snackBars().currentKind(), SnackKind::Success);

  const auto posted = server.requestsTo("POST", "/bills");
  ASSERT_EQ(posted.size(), 1u);
  // A save must carry a non-empty key, so that a resend after a lost answer can be recognised by
  // the server.
  EXPECT_FALSE(posted[0].header("Idempotency-Key").empty());
  EXPECT_EQ(posted[0].json().dump(),
            R"({"order_name":"Meja 4","discount_amount":4200.0,"discount_type":"percent","discount_value":10.0,)"
            R"("items":[{"product_id":2,"quantity":2,"discount":0.0},{"product_id":8,"quantity":1,"discount":0.0}]})");
  // Saving clears the cart and its discount but does not enter bill mode. The open-bill count is
  // refreshed asynchronously, hence the wait.
  EXPECT_TRUE(state->cart().isEmpty());
  EXPECT_DOUBLE_EQ(state->cart().discountValue(), 0);
  EXPECT_FALSE(state->isBillMode());
  EXPECT_TRUE(waitFor([&] { return state->bill().openBillCount() == 1; }));

  // Dismissing the sheet sends nothing; an empty cart is refused at once.
  state->cart().add(demoLine(2, 15000));
  bills->saveOpenBill();
  ASSERT_TRUE(waitFor([&] { return top<BillInfoSheet>() != nullptr; }));
  // Dismissing the sheet must post nothing. Once the cart is emptied, saving is refused at once
  // with a snack and no sheet, so the POST count stays at 1.
  nav->maybePop();
  QTest::qWait(50);
  state->clearTransactionState();
  nav->snackBars().clear();
  bills->saveOpenBill();
  EXPECT_EQ(nav->snackBars().currentText(), "Keranjang kosong");
  EXPECT_EQ(server.count("POST", "/bills"), 1);
}

TEST_F(OpenBillFlowTest, ASaveWhoseAnswerWasLostOpensOneBill) {
  useClientTimeout(400ms);
  // Only the first POST is stalled past the 400 ms timeout; the server applies it but the client
  // never gets the answer.
  server.script("POST", "/bills", Fault::applyThenStall(2000ms), 1);
  state->cart().add(demoLine(7, 15000));
  const int before = billCount();
  for (int attempt = 0; attempt < 2; ++attempt) {
    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    bills->saveOpenBill();
    ASSERT_TRUE(waitFor([&] { return top<BillInfoSheet>() != nullptr; }));
    top<BillInfoSheet>()->nameField()->setText(QStringLiteral("Meja 9"));
    top<BillInfoSheet>()->confirm();
    finish(done);
    // Only the first try has to run out of time, and the retry waits until
    // the stand-in is done with it (a resend while it is at it gets a 409).
    if (attempt == 0) {
      // The bill must exist and the idempotency store must have nothing in processing before the
      // retry goes out; the longer timeout then lets the second try get its answer.
      EXPECT_TRUE(waitFor([&] { return billCount() == before + 1 && server.idempotency().processing() == 0; }));
      useClientTimeout(30s);
    }
  }
  // The first answer was lost and the cart stayed; the same cart again found its bill.
  EXPECT_EQ(billCount(), before + 1);
  EXPECT_TRUE(state->cart().isEmpty());
  const auto posted = server.requestsTo("POST", "/bills");
  ASSERT_EQ(posted.size(), 2u);
  // Both tries share one key, which is why the second one finds the bill created by the first
  // instead of opening another.
  EXPECT_EQ(posted[0].header("Idempotency-Key"), posted[1].header("Idempotency-Key"));
}

TEST_F(OpenBillFlowTest, SettlingWithTwoNewLinesAddsThemFirstAndPrintsEveryLine) {
  const OpenBill bill = openOnServer("Meja 2", Json::array({lineOf(2, 1)}));
  continueBill(bill);
  EXPECT_EQ(continuedSnack, "Melanjutkan bill: Meja 2");
  state->cart().add(demoLine(7, 15000));
  state->cart().add(demoLine(8, 12000));
  // 42000 is the two new lines' 27000 plus the 15000 of the line already sent.
  EXPECT_DOUBLE_EQ(state->totals().billAwareTotal, 42000);

  bills->startBillSettle();
  PaymentPage* payment = top<PaymentPage>();
  ASSERT_NE(payment, nullptr);
  pay(cash(50000));

  const auto added = server.requestsTo("POST", "/bills/{id}/items");
  ASSERT_EQ(added.size(), 1u);
  // The round goes out first, carrying the version continued from (1). The settle then carries
  // version 2, the version that round produced.
  EXPECT_EQ(added[0].json()["version"], 1);
  EXPECT_FALSE(added[0].header("Idempotency-Key").empty());
  const auto settled = server.requestsTo("POST", "/bills/{id}/settle");
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].json().dump(), R"({"version":2,"payment_method":"cash","amount_paid":50000.0})");
  EXPECT_FALSE(settled[0].header("Idempotency-Key").empty());

  SuccessDialog* dialog = flow->successDialog();
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return printer.prints > 0; }));
  // The receipt lists all three lines, the sent line first; change is 50000 − 42000 = 8000.
  const QList<ReceiptData::Item>& items = printer.printed.front().items;
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].productName, "Americano");
  EXPECT_EQ(items[2].productName, "Kentang Goreng");
  EXPECT_DOUBLE_EQ(printer.printed.front().changeAmount, 8000.0);

  QTest::mouseClick(dialog->newTransactionButton(), Qt::LeftButton);
  EXPECT_FALSE(state->isBillMode());
  EXPECT_TRUE(state->cart().isEmpty());
  // Starting a new transaction leaves bill mode, empties the cart and pops back to the root page.
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(serverBill(bill.id).status, "settled");
}

TEST_F(OpenBillFlowTest, ABillWithNothingNewIsPaidStraightFromTheCartPage) {
  const OpenBill bill = openOnServer("Pak Joko", Json::array({lineOf(2, 2)}));
  continueBill(bill);
  flow->openCartPage();
  CartPage* page = flow->cartPage();
  ASSERT_NE(page, nullptr);
  QPushButton* bayar = page->sheet()->checkoutButton();
  ASSERT_NE(bayar, nullptr);
  // With nothing new in the cart, the button shows the sent total (two pieces at 15000).
  EXPECT_EQ(bayar->text(), "Bayar - Rp30.000");
  QTest::mouseClick(bayar, Qt::LeftButton);
  ASSERT_NE(top<PaymentPage>(), nullptr);
  pay(cash(30000));
  // No round is posted when the cart is empty: only the settle.
  EXPECT_EQ(server.count("POST", "/bills/{id}/items"), 0);
  EXPECT_EQ(server.count("POST", "/bills/{id}/settle"), 1);
  ASSERT_NE(flow->successDialog(), nullptr);
  EXPECT_EQ(serverBill(bill.id).status, "settled");
}

TEST_F(OpenBillFlowTest, AStaleRoundShowsTheServersMessageAndTheReReadTakesTheNewVersion) {
  const OpenBill bill = openOnServer("Meja 5", Json::array({lineOf(2, 1)}));
  continueBill(bill);
  // Another till adds a round meanwhile.
  runTask(SaleService().addBillItems(
      bill.id, kaveron::test::roundOf(Json{{"version", 1}, {"items", Json::array({lineOf(10, 1)})}})));

  state->cart().add(demoLine(7, 15000));
  // The other till's round moved the server to version 2, so this round carries a stale version
  // and is refused.
  runTask(bills->runAddRound());
  // The server's answer, and that the bill was read again for the next try.
  EXPECT_EQ(nav->snackBars().currentText(),
            QString::fromUtf8(kStale) + "\n" + PaymentSubmission::billReadAgainText(PaymentAction::Round));
  EXPECT_EQ(nav->snackBars().currentKind(), SnackKind::Error);
  // The bill was read again: version 2 with both sent lines. The cart keeps its line for the
  // retry, and the submission is no longer busy.
  EXPECT_EQ(state->bill().version(), 2);
  EXPECT_EQ(state->bill().sentItems().size(), 2);
  EXPECT_EQ(state->cart().size(), 1);
  EXPECT_FALSE(state->submission().isBusy());

  // The next attempt carries the version read.
  nav->snackBars().clear();
  // The retry carries the version read back, so it succeeds and the server moves the bill to
  // version 3.
  runTask(bills->runAddRound());
  EXPECT_EQ(nav->snackBars().currentText(), "Pesanan ditambahkan");
  EXPECT_EQ(state->bill().version(), 3);
  EXPECT_TRUE(state->cart().isEmpty());
  EXPECT_EQ(serverBill(bill.id).items.size(), 3u);
}

TEST_F(OpenBillFlowTest, ARoundWhoseAnswerWasLostIsAddedOnce) {
  const OpenBill bill = openOnServer("Meja 6", Json::array({lineOf(2, 1)}));
  continueBill(bill);
  // Time enough for the stand-in to apply the round before the client gives
  // up, and for the bill's read that follows, on a loaded machine too.
  useClientTimeout(1500ms);
  // The round is applied within the 3000 ms stall, but the 1500 ms client timeout gives up first.
  server.script("POST", "/bills/{id}/items", Fault::applyThenStall(3000ms), 1);
  state->cart().add(demoLine(7, 15000));
  state->cart().add(demoLine(8, 12000, 2));
  runTask(bills->runAddRound());
  // The bill read again holds lines like ours, but they could be another
  // till's: in doubt, and the cart keeps them.
  EXPECT_NE(top<NoticeDialog>(), nullptr);
  // The cart keeps both lines, because matching lines on the server could have come from another
  // till.
  EXPECT_EQ(state->cart().size(), 2);
  // Waits up to 10 s for the stalled request to end; the notice is dismissed only if it is still
  // showing.
  ASSERT_TRUE(waitFor([&] { return server.inFlight() == 0; }, 10000));
  if (NoticeDialog* notice = top<NoticeDialog>()) QTest::mouseClick(notice->okButton(), Qt::LeftButton);

  // The retry under its key gets the first answer: added once.
  nav->snackBars().clear();
  runTask(bills->runAddRound());
  EXPECT_EQ(nav->snackBars().currentText(), "Pesanan ditambahkan");
  EXPECT_TRUE(state->cart().isEmpty());
  // Version 2 rather than 3 shows the server replayed its first answer instead of applying the
  // round a second time; the server also holds three lines, not five.
  EXPECT_EQ(state->bill().version(), 2);
  EXPECT_EQ(state->bill().sentItems().size(), 3);
  const auto sent = server.requestsTo("POST", "/bills/{id}/items");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  EXPECT_EQ(serverBill(bill.id).items.size(), 3u);
}

TEST_F(OpenBillFlowTest, VoidingAsksFirstAndA404LeavesBillMode) {
  struct Case {
    const char* name;
    bool settledElsewhere;
    const char* snack;
  };
  const Case cases[] = {{"voided here", false, "Bill dibatalkan"}, {"already settled elsewhere", true, kGone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenBill bill = openOnServer(c.name, Json::array({lineOf(2, 1)}));
    continueBill(bill);
    if (c.settledElsewhere)
      server.state().write([&](devserver::StoreData& d) {
        for (auto& b : devserver::posTenant(d, slug).bills)
          if (b.id == bill.id) b.status = "settled";
      });
    // "Tidak" keeps everything as it was.
    bills->voidBill();
    ASSERT_TRUE(waitFor([&] { return top<ConfirmDialog>() != nullptr; }));
    // Cancelling the question must leave bill mode on and send nothing.
    QTest::mouseClick(top<ConfirmDialog>()->cancelButton(), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_TRUE(state->isBillMode());

    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    bills->voidBill();
    ASSERT_TRUE(waitFor([&] { return top<ConfirmDialog>() != nullptr; }));
    EXPECT_EQ(top<ConfirmDialog>()->confirmButton()->text(), "Batalkan Bill");
    QTest::mouseClick(top<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
    // A bill settled elsewhere answers the void with kGone, yet the flow still leaves bill mode,
    // and the server keeps its settled status.
    EXPECT_EQ(finish(done), c.snack);
    EXPECT_FALSE(state->isBillMode());
    EXPECT_FALSE(state->submission().isBusy());
    EXPECT_EQ(serverBill(bill.id).status, c.settledElsewhere ? "settled" : "void");
  }
}

TEST_F(OpenBillFlowTest, AnOutletSwitchLeavesBillMode) {
  const OpenBill bill = openOnServer("Meja 7", Json::array({lineOf(2, 1)}));
  continueBill(bill);
  state->cart().add(demoLine(7, 15000));
  // Switching outlets drops every local trace of the bill, but never voids it: the server still
  // lists it as open.
  state->refreshAfterOutletSwitch();
  EXPECT_FALSE(state->isBillMode());
  EXPECT_TRUE(state->bill().sentItems().isEmpty());
  EXPECT_DOUBLE_EQ(state->bill().total(), 0);
  EXPECT_TRUE(state->cart().isEmpty());
  EXPECT_EQ(serverBill(bill.id).status, "open");
}

TEST_F(OpenBillFlowTest, KeluarLeavesTheBillListedAndItCanBeContinuedAgain) {
  const OpenBill bill = openOnServer("Meja 8", Json::array({lineOf(2, 2), lineOf(7, 1)}));
  continueBill(bill);
  bills->exitBillMode();
  EXPECT_FALSE(state->isBillMode());
  // Leaving clears the sent lines locally while the bill stays open on the server.
  EXPECT_TRUE(state->bill().sentItems().isEmpty());

  state->cart().add(demoLine(8, 12000));
  bills->showOpenBillsPage();
  ASSERT_TRUE(waitFor([&] { return bills->openBillsPage() && !bills->openBillsPage()->isLoading(); }));
  OpenBillsPage* page = bills->openBillsPage();
  ASSERT_EQ(page->cards().size(), 1);
  OpenBillCard* card = page->cards().front();
  EXPECT_EQ(card->accessibleName(), "Meja 8");
  // "3 item" counts pieces (2 + 1), the same rule as BillRules::cardSubtitle.
  EXPECT_EQ(card->subtitleText(), "3 item • baru saja");

  // The cart has a line: the question comes first, and "Tidak" keeps the cart.
  QTest::mouseClick(card, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return top<ConfirmDialog>() != nullptr; }));
  QTest::mouseClick(top<ConfirmDialog>()->cancelButton(), Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_FALSE(state->isBillMode());
  // With a line already in the cart, continuing asks first; "Tidak" leaves the cart as it was and
  // does not enter bill mode.
  EXPECT_EQ(state->cart().size(), 1);

  bills->showOpenBillsPage();
  ASSERT_TRUE(waitFor([&] { return bills->openBillsPage() && !bills->openBillsPage()->isLoading(); }));
  QSignalSpy done(bills, &OpenBillFlow::actionFinished);
  QTest::mouseClick(bills->openBillsPage()->cards().front(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return top<ConfirmDialog>() != nullptr; }));
  QTest::mouseClick(top<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
  // Confirming replaces the cart with the bill: an empty cart, two sent lines and their total of
  // 45000.
  EXPECT_EQ(finish(done), "Melanjutkan bill: Meja 8");
  EXPECT_TRUE(state->isBillMode());
  EXPECT_TRUE(state->cart().isEmpty());
  EXPECT_EQ(state->bill().sentItems().size(), 2);
  EXPECT_DOUBLE_EQ(state->bill().total(), 45000);
}

TEST_F(OpenBillFlowTest, NoBillsShowsTheEmptyText) {
  bills->showOpenBillsPage();
  ASSERT_TRUE(waitFor([&] { return bills->openBillsPage() && !bills->openBillsPage()->isLoading(); }));
  EXPECT_TRUE(bills->openBillsPage()->isEmptyShown());
  EXPECT_TRUE(bills->openBillsPage()->cards().isEmpty());
  // Closing the page, however it closes, refreshes the count.
  const int lists = server.count("GET", "/bills");
  // Closing the list refreshes the open-bill count with one more GET /bills.
  nav->maybePop();
  EXPECT_TRUE(waitFor([&] { return server.count("GET", "/bills") == lists + 1; }));
}

TEST_F(OpenBillFlowTest, ASaleInProgressRefusesEveryBillAction) {
  const OpenBill bill = openOnServer("Meja 3", Json::array({lineOf(2, 1)}));
  continueBill(bill);
  state->cart().add(demoLine(7, 15000));
  // A sale on its way (its answer held back by the stand-in).
  const auto sellSlowly = [&] {
    // The sale's answer is held back 1500 ms, so the submission stays busy while every bill action
    // is tried.
    server.script("POST", "/sales", Fault::delay(std::chrono::milliseconds(1500)), 1);
    CreateSaleRequest sale;
    sale.paymentMethod = QStringLiteral("cash");
    sale.amountPaid = 20000;
    sale.items = {demoLine(7, 15000).toSaleItem()};
    return state->submission().sale(sale, PaymentShown{});
  };
  // The task is kept alive so the sale stays in flight; runTask awaits it at the end.
  QCoro::Task<PaymentOutcome> selling = sellSlowly();
  ASSERT_TRUE(state->submission().isBusy());
  // Counts every bill-writing endpoint, so the final check proves that no refused action reached
  // the server.
  const auto billRequests = [&] {
    return server.count("POST", "/bills") + server.count("POST", "/bills/{id}/items") +
           server.count("POST", "/bills/{id}/void") + server.count("POST", "/bills/{id}/settle");
  };
  const int before = billRequests();
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"add a round", [&] { bills->addRound(); }},
      {"void", [&] { bills->voidBill(); }},
      {"leave", [&] { bills->exitBillMode(); }},
      {"pay", [&] { bills->startBillSettle(); }},
      {"open the list", [&] { bills->showOpenBillsPage(); }},
      {"continue", [&] { runTask(bills->continueBill(bill)); }},
  };
  for (const auto& [name, act] : actions) {
    SCOPED_TRACE(name);
    nav->snackBars().clear();
    act();
    QTest::qWait(20);
    // Every bill action must be refused with the busy text, with no page pushed and the bill and
    // cart untouched.
    EXPECT_EQ(nav->snackBars().currentText(), OpenBillFlow::kBusyText);
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_TRUE(state->isBillMode());
    EXPECT_EQ(state->cart().size(), 1);
  }
  runTask(std::move(selling));
  // Once the sale has finished, leaving bill mode is allowed again.
  bills->exitBillMode();
  EXPECT_FALSE(state->isBillMode());
  state->cart().add(demoLine(7, 15000));
  QCoro::Task<PaymentOutcome> again = sellSlowly();
  nav->snackBars().clear();
  // Saving a new bill is refused in the same way while the second slow sale is in flight.
  bills->saveOpenBill();
  EXPECT_EQ(nav->snackBars().currentText(), OpenBillFlow::kBusyText);
  EXPECT_EQ(billRequests(), before);
  runTask(std::move(again));
}

}  // namespace
