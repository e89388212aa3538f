#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "pos_store.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/cart_line_card.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/checkout/discount_dialog.h"
#include "screens/pos/pages/loyalty_page.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/pages/uncertain_outcome_notice.h"
#include "screens/pos/cashier/pos_controller.h"
#include "support/checkout_fakes.h"
#include "support/run_task.h"
#include "support/screenshot_folder.h"
#include "support/stand_in_fixture.h"
#include "theme/app_theme.h"
#include "widgets/custom_input.h"
#include "widgets/notice_dialog.h"

// Renders the checkout pages to PNG files for a look by eye. Runs only when
// KAVERON_SCREENSHOT_DIR names the folder to write to.
namespace {

class CheckoutScreenshots : public StandInFixture {
 protected:
  void SetUp() override {
    if (!shots.open()) GTEST_SKIP() << kaveron::test::ScreenshotFolder::kSkipReason;
    StandInFixture::SetUp();
  }
  void TearDown() override {
    if (!shots.isOpen()) return;
    StandInFixture::TearDown();
  }

  void shoot(Navigator& nav, const QString& name) { ASSERT_TRUE(shots.saveSettled(nav, server, name)); }

  kaveron::test::ScreenshotFolder shots;
};

// A till `width` wide: the navigator with the cashier's page, its state
// (kitchen on) and the checkout on it with a fake printer.
struct Till {
  explicit Till(int width) : host(hostOn(nav, width)), flow(&state, host) {
    state.setKitchenEnabled(true);
    flow.setReceiptPrinter(&printer);
  }
  static QWidget* hostOn(Navigator& nav, int width) {
    nav.resize(width, 800);
    nav.show();
    auto* host = new QWidget;
    nav.pushRoute(host);
    return host;
  }
  Navigator nav;
  QWidget* host;
  PosController state;
  CheckoutFlow flow;
  FakePrinter printer;
};

TEST_F(CheckoutScreenshots, EveryPageAtEveryWidth) {
  for (int width : {400, 800, 1280}) {
    const QString w = QString::number(width);
    // Every round uses the same voucher afresh.
    server.state().write([&](devserver::StoreData& d) {
      for (auto& v : devserver::posTenant(d, slug).vouchers) v.used = false;
    });
    Till till(width);
    Navigator& nav = till.nav;
    PosController& state = till.state;
    CheckoutFlow& flow = till.flow;
    FakePrinter& printer = till.printer;
    state.setTillRules(true, false);  // "+" on the cart page is not held back by stock

    QList<CartItem> cart = demoCartOfFiftyThousand();
    cart[1].quantity = 2;
    cart[1].discountType = DiscountType::percent;
    cart[1].discountValue = 10;
    for (const CartItem& line : cart) state.cart().add(line);
    state.cart().setGlobalDiscount(DiscountType::percent, 20);

    flow.openCartPage();
    shoot(nav, "cart_" + w);
    // While a payment is on its way every control that edits is disabled, and looks it.
    state.cart().setHeld(Cart::Hold::Payment, true);
    shoot(nav, "cart_held_" + w);
    state.cart().setHeld(Cart::Hold::Payment, false);
    // Cards updated in place: one more piece, and the two-piece line down to one.
    CartPanel* sheet = flow.cartPage()->sheet();
    QTest::mouseClick(sheet->lineCards()[0]->plusButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->lineCards()[1]->minusButton(), Qt::LeftButton);
    shoot(nav, "cart_edited_" + w);
    QTest::mouseClick(sheet->lineCards()[0]->minusButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->lineCards()[1]->plusButton(), Qt::LeftButton);
    // The whole-cart discount dialog over the cart sheet, with the discount set.
    QCoro::Task<> editing = flow.cartPage()->editGlobalDiscount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DiscountDialog*>(nav.currentContext()) != nullptr; }, 5000));
    shoot(nav, "cart_discount_dialog_" + w);
    QTest::mouseClick(qobject_cast<DiscountDialog*>(nav.currentContext())->cancelButton(), Qt::LeftButton);
    kaveron::test::runTask(std::move(editing));

    flow.startCheckout();
    auto* customers = qobject_cast<CustomerPage*>(nav.currentContext());
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !customers->isLoading(); }, 5000));
    shoot(nav, "customer_list_" + w);
    customers->showForm(true);
    customers->nameInput()->setText(QStringLiteral("A"));
    QTest::mouseClick(customers->submitButton(), Qt::LeftButton);
    shoot(nav, "customer_form_" + w);
    customers->showForm(false);
    QTest::mouseClick(customers->tileAt(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<LoyaltyPage*>(nav.currentContext()) != nullptr; }, 5000));
    auto* loyalty = qobject_cast<LoyaltyPage*>(nav.currentContext());
    ASSERT_NE(loyalty, nullptr);
    loyalty->codeField()->setText(QStringLiteral("gratis5k"));
    QTest::mouseClick(loyalty->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loyalty->appliedVoucher().has_value(); }, 5000));
    shoot(nav, "loyalty_voucher_" + w);

    QTest::mouseClick(loyalty->pointCard(), Qt::LeftButton);
    auto* payment = qobject_cast<PaymentPage*>(nav.currentContext());
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !payment->isLoading(); }, 5000));
    payment->amountField()->setText(QStringLiteral("50.000"));
    shoot(nav, "payment_change_" + w);

    QSignalSpy finished(&flow, &CheckoutFlow::saleFinished);
    QTest::mouseClick(payment->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 5000));
    ASSERT_NE(flow.successDialog(), nullptr);
    shoot(nav, "success_" + w);
    printer.answer = false;
    printer.kind = PrinterKind::Network;
    QSignalSpy printed(flow.successDialog(), &SuccessDialog::printFinished);
    QTest::mouseClick(flow.successDialog()->printButton(), Qt::LeftButton);
    ASSERT_TRUE(printed.wait(3000));
    shoot(nav, "success_print_error_" + w);

    UncertainOutcomeNotice::open(&nav, UncertainOutcomeNotice::Action::Sale);
    shoot(nav, "payment_unknown_notice_" + w);
    nav.pop();
  }
}

// The payment page on a sale whose answer was lost: the attempt's method and
// amount fixed, the line saying why, and "Batalkan percobaan ini" with its
// question.
TEST_F(CheckoutScreenshots, TheFixedPaymentPageOfAnUncertainSale) {
  for (int width : {400, 800, 1280}) {
    const QString w = QString::number(width);
    Till till(width);
    Navigator& nav = till.nav;
    PosController& state = till.state;
    CheckoutFlow& flow = till.flow;
    for (const CartItem& line : demoCartOfFiftyThousand()) state.cart().add(line);
    flow.openCartPage();

    server.script("POST", "/sales", devserver::Fault::applyThenDrop(), 1);
    QSignalSpy finished(&flow, &CheckoutFlow::saleFinished);
    flow.confirmPayment(PaymentResult{QStringLiteral("cash"), 100000, QStringLiteral("Meja 4")});
    ASSERT_TRUE(finished.wait(5000));
    auto* notice = qobject_cast<NoticeDialog*>(nav.currentContext());
    ASSERT_NE(notice, nullptr);
    QTest::mouseClick(notice->okButton(), Qt::LeftButton);

    flow.startCheckout();
    auto* payment = qobject_cast<PaymentPage*>(nav.currentContext());
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(payment->isFixed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !payment->isLoading(); }, 5000));
    shoot(nav, "payment_fixed_" + w);
    QTest::mouseClick(payment->abandonButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.currentContext() != payment; }, 5000));
    shoot(nav, "payment_fixed_end_attempt_" + w);
    nav.pop();
  }
}

// The cart page with one line and with eight, for a sale and for an open bill
// (Rp32.000 on it already): the totals and "Bayar" under the lines, in view.
TEST_F(CheckoutScreenshots, TheCartPageWithFewAndManyLinesForASaleAndABill) {
  for (int width : {400, 800, 1280}) {
    for (bool bill : {false, true}) {
      for (int lines : {1, 8}) {
        const QString name = QStringLiteral("cart_%1_%2_lines_%3").arg(bill ? "bill" : "sale").arg(lines).arg(width);
        Till till(width);
        PosController& state = till.state;
        if (bill) {
          OpenBill open;
          open.id = 41;
          open.note = QStringLiteral("Meja 4");
          open.version = 2;
          open.grandTotal = 32000;
          SaleItemResponse sent;
          sent.productName = QStringLiteral("Americano");
          sent.quantity = 1;
          sent.subtotal = 15000;
          SaleItemResponse roti = sent;
          roti.productName = QStringLiteral("Roti Bakar Cokelat");
          roti.subtotal = 17000;
          open.items = {sent, roti};
          state.bill().enter(open);
        }
        const QList<CartItem> demo = demoCartOfFiftyThousand();
        for (int i = 0; i < lines; ++i) state.cart().add(demo[i % demo.size()]);
        till.flow.openCartPage();
        shoot(till.nav, name);
      }
    }
  }
}

}  // namespace
