// The ways a retry, a slow answer or a double tap used to lose or double
// money, each driven through the real screens against the stand-in: a retry
// is the same payment, an edit never slips past a payment on its way or in
// doubt, a refusal is told, and a double tap never chooses for the cashier.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>

#include "idempotency_cache.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/pages/loyalty_page.h"
#include "navigation/opening_guard.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/exactly_once_fixture.h"
#include "screens/shell/payment_wait.h"
#include "services/sales/payments_in_flight.h"
#include "support/bill_requests.h"
#include "widgets/confirm_dialog.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

class CashierFaultsTest : public ExactlyOnceFixture {
 protected:
  // The payment page as "Bayar" opens it now (on the attempt in doubt, if any).
  PaymentPage* openPayment() {
    if (!flow->cartPage()) flow->openCartPage();
    flow->startCheckout();
    EXPECT_TRUE(waitFor([&] { return top<PaymentPage>() != nullptr; }));
    return top<PaymentPage>();
  }
  // Confirms what the payment page shows and waits for the outcome.
  Seen confirmShown(PaymentPage* page) {
    nav->snackBars().clear();
    QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
    page->handleConfirm();
    EXPECT_TRUE(waitFor([&] { return finished.count() > 0; }, 20000));
    return seen();
  }
  // Answers the question "Batalkan percobaan ini?".
  void answerEndAttempt(bool end) {
    ASSERT_TRUE(waitFor([&] { return top<ConfirmDialog>() != nullptr; }));
    ConfirmDialog* ask = top<ConfirmDialog>();
    EXPECT_EQ(ask->confirmButton()->text(), AttemptPrompt::kEndText);
    QTest::mouseClick(end ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
  }
  std::vector<devserver::RecordedRequest> posted(const char* pattern) const {
    return server.requestsTo("POST", pattern);
  }
};

// 1: the retry after a lost answer pays as the first try did, whatever is
// chosen or typed now; the page shows it fixed with the change from it, and
// the dialog and receipt say what the server recorded.
TEST_F(CashierFaultsTest, ARetryIsTheSamePaymentShownFixed) {
  const int before = sales();
  state->cart().add(demoLine(7, 15000));
  server.script("POST", "/sales", Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}}), 1);
  ASSERT_EQ(sell(cash(100000)), Seen::Uncertain);
  goOn();

  PaymentPage* page = openPayment();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isFixed());
  ASSERT_NE(page->retryNote(), nullptr);
  EXPECT_EQ(page->retryNote()->text(), AttemptPrompt::kRetryText);
  EXPECT_EQ(page->amountField()->text(), "100000");
  EXPECT_TRUE(page->amountField()->isReadOnly());
  EXPECT_EQ(page->changeAmount()->text(), "Rp85.000");
  // Another method, or the exact amount, cannot be chosen.
  page->selectMethod(QStringLiteral("qris"));
  // Typed as the accessibility layer types into a read-only field.
  page->amountField()->setText(QStringLiteral("15000"));
  EXPECT_EQ(page->amountField()->text(), "100000");
  EXPECT_EQ(page->selectedMethod().code, "cash");
  EXPECT_EQ(page->changeAmount()->text(), "Rp85.000");

  ASSERT_EQ(confirmShown(page), Seen::Success);
  const auto sent = posted("/sales");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body, sent[0].body);
  EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  SuccessDialog* dialog = flow->successDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->changeText(), "Rp85.000") << "the change of the money the first try took";
  EXPECT_DOUBLE_EQ(dialog->receiptData().amountPaid, 100000.0);
  EXPECT_EQ(sales(), before + 1);
}

// 2 and 3: the retry never walks the customer and loyalty pages again, so a
// failing loyalty read or another choice there cannot change the sale.
TEST_F(CashierFaultsTest, TheRetryKeepsTheChoicesWhenTheLoyaltyReadFails) {
  const int before = sales();
  Customer dewi;
  dewi.id = 2;
  dewi.name = QStringLiteral("Dewi Lestari");
  state->cart().add(demoLine(7, 15000));
  state->cart().setCustomer(dewi);
  state->cart().setLoyalty(QStringLiteral("point"), std::nullopt);
  server.script("POST", "/sales", Fault::applyThenDrop(), 1);
  ASSERT_EQ(sell(cash(20000)), Seen::Uncertain);
  goOn();
  server.script("GET", "/loyalty/settings", Fault::reply(500, Json{{"message", "x"}}), 5);

  PaymentPage* page = openPayment();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isFixed());
  EXPECT_EQ(server.count("GET", "/loyalty/settings"), 0) << "no loyalty page on the retry";
  ASSERT_EQ(confirmShown(page), Seen::Success);
  EXPECT_EQ(sales(), before + 1);
  const auto sent = posted("/sales");
  EXPECT_EQ(sent.back().header("Idempotency-Key"), sent.front().header("Idempotency-Key"));
  EXPECT_EQ(sent.back().json().value("loyalty_type", ""), "point");

  // Outside a retry too, settings that could not be read change no choice.
  goOn();
  state->cart().add(demoLine(7, 15000));
  state->cart().setCustomer(dewi);
  state->cart().setLoyalty(QStringLiteral("stamp"), std::nullopt);
  kaveron::test::runTask(flow->pages().showLoyaltySelect());
  EXPECT_EQ(state->cart().loyaltyType(), QStringLiteral("stamp"));
  EXPECT_NE(top<PaymentPage>(), nullptr);
}

// 4: "+" while a round is on its way is refused, visibly ("Pesanan sedang
// dikirim"): the bill gets the lines that were sent and the tap is not
// silently dropped.
TEST_F(CashierFaultsTest, PlusWhileARoundIsOnItsWayIsRefusedNotLost) {
  const SaleResponse opened = kaveron::test::runTask(SaleService().openBill(kaveron::test::billSaveOf(
      Json{{"order_name", "Meja 1"}, {"items", Json::array({{{"product_id", 2}, {"quantity", 1}}})}})));
  ASSERT_TRUE(continueBill(opened.id));
  state->setTillRules(true, false);
  const quint64 line = state->cart().add(demoLine(8, 12000)).lineId;
  flow->openCartPage();
  CartPage* page = flow->cartPage();
  server.script("POST", "/bills/{id}/items", Fault::delay(1500ms), 1);
  QSignalSpy done(bills, &OpenBillFlow::actionFinished);
  bills->addRound();
  ASSERT_TRUE(state->cart().isHeld());
  ASSERT_TRUE(waitFor([&] { return page->sheet() != nullptr; }));
  for (QPushButton* button : page->sheet()->findChildren<QPushButton*>()) EXPECT_FALSE(button->isEnabled());
  nav->snackBars().clear();
  kaveron::test::runTask(page->handleIncrement(line));
  // Said in the words of what is on its way: a round is no payment.
  EXPECT_EQ(nav->snackBars().currentText(), QStringLiteral("Pesanan sedang dikirim"));
  EXPECT_EQ(state->blockedText(), QStringLiteral("Pesanan sedang dikirim"));
  EXPECT_EQ(state->cart().line(line)->quantity, 1);
  ASSERT_TRUE(waitFor([&] { return done.count() > 0; }, 10000));
  EXPECT_EQ(billLines(opened.id), 2);
  EXPECT_TRUE(state->cart().isEmpty());
}

// 5: after a bill save in doubt, "+" asks first; "Tidak" keeps the attempt,
// and saving again (its name fixed) opens no second bill.
TEST_F(CashierFaultsTest, AnEditAfterAnUncertainBillSaveAsksAndTheRetryOpensOneBill) {
  const int before = billCount();
  state->setTillRules(true, false);
  const quint64 line = state->cart().add(demoLine(7, 15000)).lineId;
  flow->openCartPage();
  server.script("POST", "/bills", Fault::applyThenReply(504, Json::object()), 1);
  ASSERT_EQ(saveBill(QStringLiteral("Meja 7")), Seen::Uncertain);
  goOn();
  EXPECT_EQ(billCount(), before + 1);

  CartPage* page = flow->cartPage();
  ASSERT_NE(page, nullptr);
  QCoro::Task<> plus = page->handleIncrement(line);
  answerEndAttempt(false);
  kaveron::test::runTask(std::move(plus));
  EXPECT_EQ(state->cart().line(line)->quantity, 1) << "the cashier kept the attempt";

  QSignalSpy done(bills, &OpenBillFlow::actionFinished);
  bills->saveOpenBill();
  ASSERT_TRUE(waitFor([&] { return top<BillInfoSheet>() != nullptr; }));
  BillInfoSheet* sheet = top<BillInfoSheet>();
  EXPECT_TRUE(sheet->isFixed());
  EXPECT_EQ(sheet->nameField()->text(), "Meja 7");
  sheet->nameField()->setText(QStringLiteral("Meja 9"));
  EXPECT_EQ(sheet->nameField()->text(), "Meja 7") << "the name the save went out with";
  sheet->confirm();
  ASSERT_TRUE(waitFor([&] { return done.count() > 0; }, 10000));
  EXPECT_EQ(seen(), Seen::Success);
  EXPECT_EQ(billCount(), before + 1) << "one bill of that name";
  const auto sent = posted("/bills");
  EXPECT_EQ(sent.back().header("Idempotency-Key"), sent.front().header("Idempotency-Key"));
}

// 6: a refusal after a try in doubt (the first try still being processed,
// or a reason) says so and that the earlier try may be recorded; the cashier
// is not looped on the notice.
TEST_F(CashierFaultsTest, ARefusalAfterAnUncertainTryIsToldWithTheReminder) {
  state->cart().add(demoLine(7, 15000));
  server.script("POST", "/sales", Fault::reply(503, Json::object()), 1);
  ASSERT_EQ(sell(cash(20000)), Seen::Uncertain);
  goOn();
  server.script("POST", "/sales", Fault::reply(409, Json{{"message", devserver::IdempotencyCache::kInFlightText}}), 1);
  ASSERT_EQ(sell(cash(20000)), Seen::Uncertain) << "told the earlier try may stand";
  EXPECT_EQ(top<NoticeDialog>(), nullptr);
  EXPECT_EQ(nav->snackBars().currentKind(), SnackKind::Error);
  const QString shown = nav->snackBars().currentText();
  EXPECT_TRUE(shown.contains(PaymentSubmission::earlierMayStandText(PaymentAction::Sale)));
  // The attempt stays: the earlier try may still land.
  EXPECT_NE(state->submission().uncertainAttempt(PaymentAction::Sale), nullptr);

  server.script("POST", "/sales", Fault::reply(422, Json{{"message", "Stok tidak cukup"}}), 1);
  ASSERT_EQ(sell(cash(20000)), Seen::Uncertain) << "a refusal of the resend proves nothing of the first";
  EXPECT_TRUE(nav->snackBars().currentText().startsWith(QStringLiteral("Stok tidak cukup")));
  EXPECT_NE(state->submission().attempt(), nullptr);
}

// 7: a round whose answer was lost while another till added to the bill is
// not taken for added: the resend under its key, not the bill, says.
TEST_F(CashierFaultsTest, ALostRoundOnABillAnotherTillChangedIsNotTakenForAdded) {
  const SaleResponse opened = kaveron::test::runTask(SaleService().openBill(kaveron::test::billSaveOf(
      Json{{"order_name", "Meja 2"}, {"items", Json::array({{{"product_id", 2}, {"quantity", 1}}})}})));
  ASSERT_TRUE(continueBill(opened.id));
  state->setTillRules(true, false);
  state->cart().add(demoLine(8, 12000));
  server.script("POST", "/bills/{id}/items", Fault::applyThenDrop(), 1);
  ASSERT_EQ(addRound(), Seen::Uncertain);
  EXPECT_NE(nav->snackBars().currentText(), "Pesanan ditambahkan");
  EXPECT_EQ(state->cart().size(), 1) << "the cart stays for the retry";
  // Another till adds its line meanwhile.
  kaveron::test::runTask(SaleService().addBillItems(
      opened.id,
      kaveron::test::roundOf(Json{{"version", 2}, {"items", Json::array({{{"product_id", 10}, {"quantity", 1}}})}})));
  goOn();
  // The retry, under the same key, gets the first answer: our line once.
  ASSERT_EQ(addRound(), Seen::Success);
  EXPECT_EQ(billLines(opened.id), 3);
  EXPECT_TRUE(state->cart().isEmpty());
  EXPECT_EQ(state->bill().version(), 3) << "the bill as it is now, not as the first answer had it";
}

// 8: the untouched cart of a sale in doubt is that sale; selling it to the
// next customer is the cashier's "Batalkan percobaan ini", after a question,
// and then a sale of its own.
TEST_F(CashierFaultsTest, SellingTheSameCartAfreshIsChosenOnPurpose) {
  const int before = sales();
  state->cart().add(demoLine(7, 15000));
  server.script("POST", "/sales", Fault::applyThenReply(502, Json::object()), 1);
  ASSERT_EQ(sell(cash(20000)), Seen::Uncertain);
  goOn();
  EXPECT_EQ(sales(), before + 1);

  PaymentPage* page = openPayment();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->abandonButton(), nullptr);
  QTest::mouseClick(page->abandonButton(), Qt::LeftButton);
  answerEndAttempt(true);
  ASSERT_TRUE(waitFor([&] { return state->submission().attempt() == nullptr; }));
  ASSERT_TRUE(waitFor([&] { return top<CartPage>() != nullptr; }));
  ASSERT_EQ(sell(cash(20000)), Seen::Success);
  EXPECT_EQ(sales(), before + 2);
  const auto sent = posted("/sales");
  EXPECT_NE(sent.back().header("Idempotency-Key"), sent.front().header("Idempotency-Key"));
}

// 9: while an outlet switch is pending nothing can be sold, and the switch's
// answer clears the old outlet's cart and catalogue before anything can be.
TEST_F(CashierFaultsTest, APendingOutletSwitchHoldsTheTill) {
  state->setTillRules(true, false);
  state->cart().add(demoLine(7, 15000));
  flow->openCartPage();
  state->setOutletSwitchPending(true);
  EXPECT_TRUE(state->isSellingBlocked());
  EXPECT_TRUE(state->cart().isHeld());
  QSignalSpy told(state, &PosController::snackRequested);
  kaveron::test::runTask(state->addToCart(demoLine(7, 15000).product));
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told.first().first().toString(), PosController::kSwitchingText);
  EXPECT_EQ(state->cart().lines()[0].quantity, 1);
  nav->snackBars().clear();
  flow->cartPage()->handleCheckout();
  EXPECT_EQ(nav->snackBars().currentText(), PosController::kSwitchingText);
  EXPECT_EQ(top<CustomerPage>(), nullptr);
  state->refreshAfterOutletSwitch();
  EXPECT_FALSE(state->isSellingBlocked());
  EXPECT_TRUE(state->cart().isEmpty());
  EXPECT_TRUE(state->catalogue().products().isEmpty());
}

// 10: a double click on "Bayar" opens the customer page and its second click
// is dropped, not taken by the row that appeared under the pointer.
TEST_F(CashierFaultsTest, ADoubleClickNeverChoosesForTheCashier) {
  state->cart().add(demoLine(7, 15000));
  flow->openCartPage();
  CartPage* page = flow->cartPage();
  ASSERT_TRUE(waitFor([&] { return page->sheet() && page->sheet()->checkoutButton()->isVisible(); }));
  QPushButton* pay = page->sheet()->checkoutButton();
  const QPoint at = pay->rect().center();
  const QPoint inWindow = pay->mapTo(pay->window(), at);
  const ulong t0 = 4000000;
  const auto send = [](QWidget* to, QEvent::Type type, QPoint pos, ulong time) {
    QMouseEvent e(type, QPointF(pos), QPointF(to->mapToGlobal(pos)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(time);
    QApplication::sendEvent(to, &e);
  };
  send(pay, QEvent::MouseButtonPress, at, t0);
  send(pay, QEvent::MouseButtonRelease, at, t0 + 60);
  ASSERT_TRUE(waitFor([&] { return top<CustomerPage>() != nullptr; }));
  CustomerPage* customers = top<CustomerPage>();
  ASSERT_TRUE(waitFor([&] { return !customers->isLoading() && customers->tileAt(0); }));
  // Whatever lies under the pointer now takes the second click.
  QWidget* under = pay->window()->childAt(inWindow);
  ASSERT_NE(under, nullptr);
  const QPoint local = under->mapFrom(pay->window(), inWindow);
  send(under, QEvent::MouseButtonDblClick, local, t0 + 120);
  send(under, QEvent::MouseButtonRelease, local, t0 + 180);
  QTest::qWait(20);
  EXPECT_EQ(top<CustomerPage>(), customers) << "nothing was chosen";
  EXPECT_FALSE(state->cart().customer().has_value());
  // A click of its own, later, is the cashier's.
  send(customers->tileAt(0), QEvent::MouseButtonPress, QPoint(5, 5), t0 + 2000);
  send(customers->tileAt(0), QEvent::MouseButtonRelease, QPoint(5, 5), t0 + 2060);
  EXPECT_TRUE(waitFor([&] { return state->cart().customer().has_value(); }));
}

// 11: while a sale is on its way the window does not close: it waits for
// the sale, its answer is shown instead of dropped, and once the cashier
// has closed it the window closes.
TEST_F(CashierFaultsTest, LeavingWaitsForASaleOnItsWay) {
  state->cart().add(demoLine(7, 15000));
  flow->openCartPage();
  PaymentWait::guardClose(nav);
  server.script("POST", "/sales", Fault::delay(1500ms), 1);
  QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
  flow->confirmPayment(cash(20000));
  ASSERT_EQ(PaymentsInFlight::instance().count(), 1);
  EXPECT_FALSE(nav->close()) << "the window stays while the sale is out";
  EXPECT_EQ(nav->snackBars().currentText(), PaymentsInFlight::kBusyText);
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
  EXPECT_EQ(PaymentsInFlight::instance().count(), 0);
  EXPECT_EQ(seen(), Seen::Success);
  EXPECT_TRUE(nav->isVisible()) << "the sale's outcome is shown first";
  goOn();
  EXPECT_TRUE(waitFor([&] { return !nav->isVisible(); })) << "then the window closes";
  nav->show();
  EXPECT_TRUE(kaveron::test::runTask(PaymentWait::beforeLeaving(nav))) << "nothing out: leave";
}

// A void whose answer was lost and whose retry finds the bill gone was done.
TEST_F(CashierFaultsTest, AVoidWhoseAnswerWasLostIsDoneWhenTheRetryFindsTheBillGone) {
  const SaleResponse opened = kaveron::test::runTask(SaleService().openBill(kaveron::test::billSaveOf(
      Json{{"order_name", "Meja 5"}, {"items", Json::array({{{"product_id", 2}, {"quantity", 1}}})}})));
  ASSERT_TRUE(continueBill(opened.id));
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    server.script("POST", "/bills/{id}/void",
                  step == 0 ? Fault::applyThenDrop() : Fault::reply(404, Json{{"message", "Bill tidak ditemukan"}}), 1);
    QSignalSpy done(bills, &OpenBillFlow::actionFinished);
    nav->snackBars().clear();
    bills->voidBill();
    ASSERT_TRUE(waitFor([&] { return top<ConfirmDialog>() != nullptr; }));
    QTest::mouseClick(top<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return done.count() > 0; }, 10000));
    if (step == 0) {
      EXPECT_TRUE(state->isBillMode()) << "the lost answer proves nothing yet";
    } else {
      EXPECT_EQ(nav->snackBars().currentText(), "Bill dibatalkan");
      EXPECT_EQ(nav->snackBars().currentKind(), SnackKind::Success);
      EXPECT_FALSE(state->isBillMode());
    }
  }
}

}  // namespace
