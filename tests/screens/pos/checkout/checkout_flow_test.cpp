#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "config/api_config.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/checkout_fixture.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/pages/loyalty_page.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/cashier/payment_requests.h"
#include "services/api/api_service.h"
#include "services/http/http_error.h"
#include "support/run_task.h"
#include "widgets/notice_dialog.h"

using devserver::Fault;
using Kind = PaymentOutcome::Kind;

namespace {

class CheckoutFlowTest : public CheckoutFixture {
 protected:
  void fillDemoCart() {
    for (const CartItem& line : demoCartOfFiftyThousand()) state->cart().add(line);
  }

  // Confirms the payment and waits for the sale's outcome.
  Kind pay(PaymentResult payment) {
    QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
    flow->confirmPayment(payment);
    EXPECT_TRUE(waitFor([&] { return finished.count() > 0; }));
    return finished.isEmpty() ? Kind::Busy : static_cast<Kind>(finished.first().first().toInt());
  }

  long long stock(int product) {
    return server.state().write(
        [&](devserver::StoreData& d) { return devserver::stockOf(d, slug, devserver::demo::kMainOutletId, product); });
  }
  int sales() {
    return server.state().write([&](devserver::StoreData& d) { return devserver::saleCount(d, slug); });
  }
};

TEST_F(CheckoutFlowTest, SendsTheExactSaleBodyOnceForADoubleConfirm) {
  fillDemoCart();
  Customer andi;
  andi.id = 1;
  andi.name = QStringLiteral("Andi Pratama");
  state->cart().setCustomer(andi);
  state->cart().setGlobalDiscount(DiscountType::percent, 20);
  state->cart().setLoyalty(QStringLiteral("point"),
                           AppliedVoucher{QStringLiteral("GRATIS5K"), 5000, QStringLiteral("Potongan Rp5.000")});
  EXPECT_DOUBLE_EQ(state->totals().cartTotal, 50000);
  EXPECT_DOUBLE_EQ(state->totals().grandTotal, 40000);
  EXPECT_DOUBLE_EQ(state->totals().payableTotal, 35000);

  flow->openCartPage();
  flow->pages().showPayment();
  PaymentPage* payment = top<PaymentPage>();
  ASSERT_NE(payment, nullptr);
  EXPECT_EQ(payment->amountField()->text(), "35000");
  ASSERT_TRUE(waitFor([&] { return !payment->isLoading(); }));
  payment->amountField()->setText(QStringLiteral("50.000"));
  QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
  // Two quick presses: the second finds the sale on its way.
  payment->handleConfirm();
  flow->confirmPayment(cash(50000));
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
  QTest::qWait(0);
  EXPECT_EQ(server.count("POST", "/sales"), 1);

  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_FALSE(posted[0].header("Idempotency-Key").empty());
  EXPECT_EQ(posted[0].json().dump(),
            R"({"customer_id":1,"payment_method":"cash","discount_amount":10000.0,"tax_amount":0.0,)"
            R"("amount_paid":50000.0,"points_redeemed":0,"loyalty_type":"point","voucher_code":"GRATIS5K",)"
            R"("items":[{"product_id":1,"product_variant_id":12,"quantity":1,"discount":2000.0,)"
            R"("modifiers":[{"option_id":1,"quantity":1}]},{"product_id":7,"quantity":1,"discount":0.0},)"
            R"({"product_id":8,"quantity":1,"discount":0.0}]})");

  SuccessDialog* dialog = flow->successDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->hasChangeRow());
  // Esc and the back action leave the dialog of a recorded sale open.
  QTest::keyClick(nav, Qt::Key_Escape);
  EXPECT_FALSE(nav->maybePop());
  EXPECT_EQ(top<SuccessDialog>(), dialog);
  EXPECT_EQ(state->cart().size(), 3);

  QTest::mouseClick(dialog->newTransactionButton(), Qt::LeftButton);
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_TRUE(state->cart().isEmpty());
  EXPECT_FALSE(state->cart().customer().has_value());
  EXPECT_FALSE(state->cart().voucher().has_value());
  EXPECT_DOUBLE_EQ(state->cart().discountValue(), 0);
}

struct FailureCase {
  const char* name;
  std::function<void(devserver::DevServer&)> script;
  Kind kind;
  const char* snack;  // "" for none
};

TEST_F(CheckoutFlowTest, FailedSalesKeepTheCartAndSayWhy) {
  const FailureCase cases[] = {
      {"a refusal with a message",
       [](devserver::DevServer& s) {
         s.script("POST", "/sales", Fault::reply(403, {{"message", "Gudang sedang dikunci"}}), 1);
       },
       Kind::Refused, "Gudang sedang dikunci"},
      {"a refusal without one",
       [](devserver::DevServer& s) { s.script("POST", "/sales", Fault::reply(400, Json::object()), 1); }, Kind::Refused,
       "Gagal memproses pembayaran"},
      {"a validation refusal",
       [](devserver::DevServer& s) {
         s.script("POST", "/sales", Fault::reply(422, {{"message", "Jumlah bayar kurang dari total."}}), 1);
       },
       Kind::Refused, "Jumlah bayar kurang dari total."},
  };
  fillDemoCart();
  const int salesBefore = sales();
  state->cart().setGlobalDiscount(DiscountType::nominal, 1000);
  flow->openCartPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nav->snackBars().clear();
    c.script(server);
    EXPECT_EQ(pay(cash(60000)), c.kind);
    EXPECT_EQ(nav->snackBars().currentText(), c.snack);
    EXPECT_EQ(nav->snackBars().currentKind(), SnackKind::Error);
    EXPECT_EQ(state->cart().size(), 3);
    EXPECT_DOUBLE_EQ(state->cart().discountValue(), 1000);
    EXPECT_FALSE(state->submission().isBusy());
    EXPECT_EQ(top<CartPage>(), flow->cartPage());
  }
  EXPECT_EQ(sales(), salesBefore);
  // Each refused attempt went out under a key of its own.
  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_NE(posted[0].header("Idempotency-Key"), posted[1].header("Idempotency-Key"));
}

// A success dialog is kept ready, unseen, for the next sale. A refused sale
// leaves it unseen: it never shows and never prints, even with the automatic
// print on. Each recorded sale then gets a dialog with its own invoice
// number, and prints its own receipt.
TEST_F(CheckoutFlowTest, TheReadyDialogStaysUnseenThroughARefusedSaleAndEachSaleGetsItsOwn) {
  server.state().write(
      [&](devserver::StoreData& d) { devserver::posTenant(d, slug).posSettings["auto_print_receipt"] = true; });
  struct ShownDialogs : QObject {
    QStringList invoices;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (auto* dialog = qobject_cast<SuccessDialog*>(watched); dialog && event->type() == QEvent::Show)
        invoices.append(dialog->invoiceNumber());
      return false;
    }
  } shown;
  qApp->installEventFilter(&shown);
  const auto dialogsOnNavigator = [&] { return nav->findChildren<SuccessDialog*>().size(); };

  fillDemoCart();
  flow->openCartPage();
  ASSERT_TRUE(waitFor([&] { return dialogsOnNavigator() == 1; }));
  SuccessDialog* ready = nav->findChild<SuccessDialog*>();
  EXPECT_FALSE(ready->isVisible());
  server.script("POST", "/sales", Fault::reply(422, {{"message", "Gudang sedang dikunci"}}), 1);
  EXPECT_EQ(pay(cash(50000)), Kind::Refused);
  EXPECT_EQ(flow->successDialog(), nullptr);
  EXPECT_EQ(top<CartPage>(), flow->cartPage());
  // Past a settings read and the automatic print's delay: nothing printed.
  EXPECT_FALSE(QTest::qWaitFor([&] { return printer.prints > 0; }, 1500));
  EXPECT_TRUE(shown.invoices.isEmpty());
  EXPECT_FALSE(ready->isVisible());

  QStringList printedInvoices;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {
      QTest::mouseClick(flow->successDialog()->newTransactionButton(), Qt::LeftButton);
      fillDemoCart();
      flow->openCartPage();
    }
    ASSERT_EQ(pay(cash(50000)), Kind::Recorded);
    SuccessDialog* dialog = flow->successDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(top<SuccessDialog>(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(shown.invoices.size(), round + 1);
    EXPECT_EQ(shown.invoices.last(), dialog->invoiceNumber());
    ASSERT_TRUE(waitFor([&] { return printer.prints == round + 1; }, 4000));
    printedInvoices.append(printer.printed.last().invoiceNumber);
    EXPECT_EQ(printedInvoices.last(), dialog->invoiceNumber());
    EXPECT_TRUE(waitFor([&] { return dialogsOnNavigator() == 1; }));
  }
  EXPECT_NE(shown.invoices[0], shown.invoices[1]);
  EXPECT_FALSE(shown.invoices[0].isEmpty());
  qApp->removeEventFilter(&shown);
}

TEST_F(CheckoutFlowTest, ConnectionRefusedSaysSo) {
  fillDemoCart();
  flow->openCartPage();
  // Nothing listens on port 1 of the loopback.
  ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
  kaveron::test::runTask(ApiService::instance().initWithSlug(QString::fromStdString(slug)));
  EXPECT_EQ(pay(cash(60000)), Kind::Failed);
  // In the words the rest of the program uses for it.
  EXPECT_EQ(nav->snackBars().currentText(), HttpFault::kRefused);
  EXPECT_EQ(state->cart().size(), 3);
}

TEST_F(CheckoutFlowTest, ATimeOutAfterTheServerAppliedTheSaleIsPaidOnceOnRetry) {
  fillDemoCart();
  const long long before = stock(7);
  const int salesBefore = sales();
  useClientTimeout(std::chrono::milliseconds(400));
  server.script("POST", "/sales", Fault::applyThenStall(std::chrono::milliseconds(2500)), 1);
  flow->openCartPage();

  EXPECT_EQ(pay(cash(50000)), Kind::Uncertain);
  // The cashier is told to check the history first; the cart stays.
  NoticeDialog* notice = top<NoticeDialog>();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(nav->maybePop());
  EXPECT_EQ(state->cart().size(), 3);
  // On a loaded machine the client can give up before the stand-in has got
  // as far as applying the sale, and a resend while it is at it gets a 409.
  EXPECT_TRUE(waitFor([&] { return sales() == salesBefore + 1 && server.idempotency().processing() == 0; }));
  QTest::mouseClick(notice->okButton(), Qt::LeftButton);

  // The retry of the unchanged cart (another amount typed) goes out as the
  // first request did and gets the first sale back. Only the first try had
  // to run out of time.
  useClientTimeout(std::chrono::milliseconds(5000));
  EXPECT_EQ(pay(cash(100000)), Kind::Recorded);
  EXPECT_EQ(sales(), salesBefore + 1);
  EXPECT_EQ(stock(7), before - 1);
  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].header("Idempotency-Key"), posted[1].header("Idempotency-Key"));
  EXPECT_EQ(posted[1].body, posted[0].body);
  EXPECT_FALSE(flow->successDialog()->hasChangeRow()) << "the change of the payment recorded, none";

  // A changed cart is a new sale with a new key.
  QTest::mouseClick(flow->successDialog()->newTransactionButton(), Qt::LeftButton);
  state->cart().add(demoLine(7, 15000));
  EXPECT_EQ(pay(cash(20000)), Kind::Recorded);
  const auto again = server.requestsTo("POST", "/sales");
  ASSERT_EQ(again.size(), 3u);
  EXPECT_NE(again[2].header("Idempotency-Key"), again[0].header("Idempotency-Key"));
  EXPECT_EQ(sales(), salesBefore + 2);
}

TEST_F(CheckoutFlowTest, AnUnreadableAcceptedAnswerCountsAsRecorded) {
  fillDemoCart();
  flow->openCartPage();
  server.script("POST", "/sales", Fault::raw(201, "{\"success\": true, \"data\": ", "application/json"), 1);
  EXPECT_EQ(pay(cash(50000)), Kind::RecordedUnreadable);
  // The cart is gone, so nothing invites a second payment.
  EXPECT_TRUE(state->cart().isEmpty());
  NoticeDialog* notice = top<NoticeDialog>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(nav->depth(), 2);  // the cashier screen and the notice
  EXPECT_FALSE(nav->maybePop());
  QTest::mouseClick(notice->okButton(), Qt::LeftButton);
  EXPECT_EQ(nav->depth(), 1);
}

// While the sale is on its way (the stand-in has applied it and holds its
// answer back), nothing the cashier does to the cart gets through: the sale
// that arrives is the cart that was paid, and no second one goes out.
TEST_F(CheckoutFlowTest, EveryCartActionIsRefusedWhileTheSaleIsOnItsWay) {
  fillDemoCart();
  state->setKitchenEnabled(true);  // the cart page offers "Open Bill"
  state->cart().setGlobalDiscount(DiscountType::nominal, 1000);
  int openBills = 0, billSettles = 0;
  QObject::connect(flow, &CheckoutFlow::billPaymentRequested, [&] { ++billSettles; });
  QObject::connect(flow, &CheckoutFlow::secondaryActionRequested, [&] { ++openBills; });
  flow->openCartPage();
  CartPage* cart = flow->cartPage();
  ASSERT_NE(cart, nullptr);
  const quint64 first = state->cart().lines()[0].lineId;
  const quint64 last = state->cart().lines()[2].lineId;
  const auto snapshot = [&] {
    return PaymentRequests::sale(state->cart(), state->totals(), cash(50000)).toJson().dump();
  };
  const std::string paid = snapshot();

  server.script("POST", "/sales", Fault::applyThenStall(std::chrono::milliseconds(3000)), 1);
  QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
  flow->confirmPayment(cash(50000));
  ASSERT_TRUE(waitFor([&] { return server.count("POST", "/sales") == 1; }));
  ASSERT_TRUE(state->submission().isBusy());
  // What looks disabled is disabled: every control of the held cart page.
  ASSERT_TRUE(waitFor([&] { return cart->sheet() && cart->sheet()->checkoutButton(); }));
  for (QPushButton* button : cart->sheet()->findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->accessibleName().toStdString());
    EXPECT_FALSE(button->isEnabled());
  }

  struct Action {
    const char* name;
    std::function<void()> act;
    bool saysBusy;  // the cart page says why it refused
  };
  const Action actions[] = {
      {"+", [&] { kaveron::test::runTask(cart->handleIncrement(first)); }, true},
      {"-", [&] { kaveron::test::runTask(cart->handleDecrement(first)); }, true},
      {"delete", [&] { kaveron::test::runTask(cart->removeItemForTesting(last)); }, true},
      {"line discount",
       [&] { kaveron::test::runTask(cart->handleItemDiscountChanged(first, DiscountType::percent, 50)); }, true},
      {"line discount dialog", [&] { kaveron::test::runTask(cart->editItemDiscount(first)); }, true},
      {"cart discount", [&] { kaveron::test::runTask(cart->handleGlobalDiscountChanged(DiscountType::percent, 50)); },
       true},
      {"cart discount dialog", [&] { kaveron::test::runTask(cart->editGlobalDiscount()); }, true},
      {"Bayar", [&] { cart->handleCheckout(); }, true},
      {"Open Bill", [&] { cart->handleSecondary(); }, true},
      {"a second payment", [&] { flow->confirmPayment(cash(100000)); }, false},
      {"a second payment page",
       [&] {
         flow->pages().showPayment();
         PaymentPage* page = top<PaymentPage>();
         ASSERT_NE(page, nullptr);
         ASSERT_TRUE(waitFor([&] { return !page->isLoading(); }));
         page->amountField()->setText(QStringLiteral("100000"));
         QTest::keyClick(page->amountField(), Qt::Key_Return);
         QTest::qWait(0);
         EXPECT_EQ(server.count("POST", "/sales"), 1);
         EXPECT_TRUE(nav->maybePop());
       },
       false},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    nav->snackBars().clear();
    a.act();
    QTest::qWait(0);
    EXPECT_EQ(snapshot(), paid);
    EXPECT_EQ(top<CartPage>(), cart);
    EXPECT_EQ(nav->snackBars().currentText(), a.saysBusy ? CartPage::kBusyText : "");
  }
  EXPECT_EQ(openBills, 0);
  EXPECT_EQ(billSettles, 0);
  // Every refusal above happened while the sale was still out.
  EXPECT_TRUE(state->submission().isBusy());
  EXPECT_EQ(finished.count(), 0);

  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }, 15000));
  EXPECT_EQ(static_cast<Kind>(finished.first().first().toInt()), Kind::Recorded);
  EXPECT_EQ(server.count("POST", "/sales"), 1);
  EXPECT_EQ(server.requestsTo("POST", "/sales")[0].json().dump(),
            PaymentRequests::sale(state->cart(), state->totals(), cash(50000)).toJson().dump());
  EXPECT_NE(flow->successDialog(), nullptr);
}

// The payment page closes once the sale has left, not only when its answer
// comes; the screen, unpainted right after the confirmation, paints again
// while a slow sale is out; a sale that never got out still closes the page.
TEST_F(CheckoutFlowTest, ThePaymentPageClosesOnceTheSaleHasLeft) {
  fillDemoCart();
  flow->openCartPage();
  const auto confirmOnPaymentPage = [&] {
    flow->pages().showPayment();
    QPointer<PaymentPage> page = top<PaymentPage>();
    EXPECT_NE(page, nullptr);
    if (!page) return page;
    EXPECT_TRUE(waitFor([&] { return !page->isLoading(); }));
    page->amountField()->setText(QStringLiteral("50000"));
    page->handleConfirm();
    return page;
  };

  server.script("POST", "/sales", Fault::applyThenStall(std::chrono::milliseconds(3000)), 1);
  QSignalSpy finished(flow, &CheckoutFlow::saleFinished);
  const QPointer<PaymentPage> paid = confirmOnPaymentPage();
  EXPECT_FALSE(nav->updatesEnabled());
  ASSERT_TRUE(waitFor([&] { return server.count("POST", "/sales") == 1; }));
  EXPECT_TRUE(waitFor([&] { return top<CartPage>() != nullptr; }));
  EXPECT_TRUE(waitFor([&] { return nav->updatesEnabled(); }));
  EXPECT_EQ(finished.count(), 0);
  // Closed but not yet taken apart while the answer is on its way.
  ASSERT_FALSE(paid.isNull());
  EXPECT_FALSE(paid->isVisible());
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }, 15000));
  EXPECT_EQ(top<SuccessDialog>(), flow->successDialog());
  EXPECT_TRUE(nav->updatesEnabled());
  EXPECT_TRUE(waitFor([&] { return paid.isNull(); }));
  QTest::mouseClick(flow->successDialog()->newTransactionButton(), Qt::LeftButton);

  fillDemoCart();
  flow->openCartPage();
  ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
  kaveron::test::runTask(ApiService::instance().initWithSlug(QString::fromStdString(slug)));
  finished.clear();
  const QPointer<PaymentPage> refused = confirmOnPaymentPage();
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
  EXPECT_EQ(static_cast<Kind>(finished.first().first().toInt()), Kind::Failed);
  EXPECT_TRUE(waitFor([&] { return top<CartPage>() != nullptr; }));
  EXPECT_TRUE(nav->updatesEnabled());
  EXPECT_TRUE(waitFor([&] { return refused.isNull(); }));
}

TEST_F(CheckoutFlowTest, RequiredCustomerOffersNoSkipAndASkipResultDoesNotPay) {
  fillDemoCart();
  state->setTillRules(false, true);
  flow->openCartPage();
  flow->startCheckout();
  CustomerPage* page = top<CustomerPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->skipButton(), nullptr);
  CustomerSelectResult skipped;
  skipped.skipped = true;
  RouteHandle::of(page).closeWith(skipped);
  QTest::qWait(0);
  EXPECT_EQ(top<CartPage>(), flow->cartPage());
}

TEST_F(CheckoutFlowTest, SkippingTheCustomerDropsItsLoyaltyChoices) {
  fillDemoCart();
  Customer andi;
  andi.id = 1;
  state->cart().setCustomer(andi);
  state->cart().setLoyalty(QStringLiteral("point"), AppliedVoucher{QStringLiteral("GRATIS5K"), 5000, {}});
  flow->openCartPage();
  flow->startCheckout();
  CustomerPage* page = top<CustomerPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->skipButton(), nullptr);
  QTest::mouseClick(page->skipButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return top<PaymentPage>() != nullptr; }));
  EXPECT_FALSE(state->cart().customer().has_value());
  EXPECT_FALSE(state->cart().loyaltyType().has_value());
  EXPECT_FALSE(state->cart().voucher().has_value());
  // The payment page asks for the cart without the dropped voucher.
  EXPECT_EQ(top<PaymentPage>()->amountField()->text(), "50000");
}

TEST_F(CheckoutFlowTest, BackOnTheLoyaltyPageBringsTheCustomerPageAndLewatiPaysWithTheVoucher) {
  fillDemoCart();
  flow->openCartPage();
  flow->startCheckout();
  CustomerPage* customers = top<CustomerPage>();
  ASSERT_NE(customers, nullptr);
  ASSERT_TRUE(waitFor([&] { return !customers->isLoading() && customers->tileAt(0); }));
  QTest::mouseClick(customers->tileAt(0), Qt::LeftButton);  // Andi Pratama
  ASSERT_TRUE(waitFor([&] { return top<LoyaltyPage>() != nullptr; }));
  const int depth = nav->depth();

  // Back is refused; the customer page takes the loyalty page's place.
  EXPECT_FALSE(nav->maybePop());
  ASSERT_TRUE(waitFor([&] { return top<CustomerPage>() != nullptr; }));
  EXPECT_EQ(nav->depth(), depth);
  customers = top<CustomerPage>();
  ASSERT_TRUE(waitFor([&] { return !customers->isLoading() && customers->tileAt(0); }));
  QTest::mouseClick(customers->tileAt(0), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return top<LoyaltyPage>() != nullptr; }));

  LoyaltyPage* loyalty = top<LoyaltyPage>();
  ASSERT_NE(loyalty->pointCard(), nullptr);
  EXPECT_EQ(loyalty->stampCard(), nullptr);
  loyalty->codeField()->setText(QStringLiteral("  gratis5k "));
  QTest::mouseClick(loyalty->applyButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return loyalty->appliedVoucher().has_value(); }));
  EXPECT_EQ(loyalty->appliedVoucher()->code, "GRATIS5K");
  ASSERT_TRUE(state->cart().voucher().has_value());

  QTest::mouseClick(loyalty->skipButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return top<PaymentPage>() != nullptr; }));
  EXPECT_EQ(top<PaymentPage>()->amountField()->text(), "45000");
  EXPECT_EQ(pay(cash(45000)), Kind::Recorded);
  const Json body = server.requestsTo("POST", "/sales").back().json();
  EXPECT_EQ(body["voucher_code"], "GRATIS5K");
  EXPECT_FALSE(body.contains("loyalty_type"));
  EXPECT_EQ(body["customer_id"], 1);
}

}  // namespace
