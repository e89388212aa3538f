#include "screens/pos/checkout/checkout_flow.h"

#include <utility>

#include "navigation/navigator.h"
#include "navigation/repaint_hold.h"
#include "navigation/teardown_hold.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/cashier/customer_select_result.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/pages/uncertain_outcome_notice.h"
#include "screens/pos/cashier/payment_requests.h"
#include "screens/pos/cashier/pos_controller.h"

CheckoutFlow::CheckoutFlow(PosController* controller, QWidget* host, QObject* parent)
    : QObject(parent), controller_(controller), host_(host), pages_(controller, host), success_(host) {
  connect(&pages_, &CheckoutPages::paymentConfirmed, this, &CheckoutFlow::confirmPayment);
  connect(&pages_, &CheckoutPages::loyaltyBackRequested, this,
          [this](QWidget* page) { scope_.start(showCustomerSelect(true, page)); });
}

CheckoutFlow::~CheckoutFlow() = default;

CartPage* CheckoutFlow::cartPage() const { return cartPage_; }
PaymentPage* CheckoutFlow::paymentPage() const { return pages_.paymentPage(); }
SuccessDialog* CheckoutFlow::successDialog() const { return success_.current(); }

Navigator* CheckoutFlow::navigator() const { return host_ ? Navigator::of(host_) : nullptr; }

void CheckoutFlow::startCheckout() {
  // The retry of a sale in doubt is that sale: straight to its payment.
  if (controller_->submission().uncertainAttempt(PaymentAction::Sale)) {
    pages_.showPayment();
    return;
  }
  scope_.start(showCustomerSelect());
}

void CheckoutFlow::confirmPayment(PaymentResult payment) { scope_.start(processPayment(std::move(payment))); }

void CheckoutFlow::openCartPage() {
  Navigator* nav = navigator();
  if (!nav) return;
  const bool billMode = controller_->isBillMode();
  CartPage::Params p;
  p.showGlobalDiscount = !billMode;
  p.showSecondary = controller_->kitchenEnabled();
  p.secondaryLabel = billMode ? QStringLiteral("Tambah Pesanan") : QStringLiteral("Open Bill");
  if (billMode) p.sentItems = controller_->bill().sentItems();
  p.payWithoutLines = billMode;
  p.billMode = billMode;
  cartPage_ = new CartPage(controller_, std::move(p));
  connect(cartPage_, &CartPage::checkoutRequested, this, [this, billMode] {
    if (billMode) emit billPaymentRequested();
    else startCheckout();
  });
  connect(cartPage_, &CartPage::secondaryRequested, this, &CheckoutFlow::secondaryActionRequested);
  nav->pushRoute(cartPage_);
  success_.prepareWhenIdle();
}

void CheckoutFlow::setReceiptPrinter(ReceiptPrinter* printer) { success_.setReceiptPrinter(printer); }

QCoro::Task<> CheckoutFlow::showCustomerSelect(bool replaceCurrent, QPointer<QWidget> replacing) {
  const TaskScope::Token alive = scope_.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  auto* page = new CustomerPage(!controller_->requireCustomer());
  RouteHandle route = replaceCurrent && replacing ? nav->replaceRoute(replacing, page) : nav->pushRoute(page);
  QCoro::Task<std::optional<CustomerSelectResult>> answer = route.result<CustomerSelectResult>();
  const std::optional<CustomerSelectResult> result = co_await std::move(answer);
  if (!alive || !host_ || !result) co_return;
  // A different customer, or none, starts the loyalty choices afresh.
  QCoro::Task<Cart::Edit> choosing = controller_->editCart(
      [cart = &controller_->cart(), customer = result->customer] { return cart->setCustomer(customer); });
  const Cart::Edit chosen = co_await std::move(choosing);
  if (!alive || !host_) co_return;
  if (chosen.kind == Cart::Edit::Kind::Held || chosen.kind == Cart::Edit::Kind::WouldEndAttempt) co_return;
  if (result->customer) {
    QCoro::Task<> loyalty = pages_.showLoyaltySelect();
    co_await std::move(loyalty);
  } else if (result->skipped && !controller_->requireCustomer()) {
    pages_.showPayment();
  }
}

QCoro::Task<> CheckoutFlow::processPayment(PaymentResult payment) {
  PaymentSubmission& submission = controller_->submission();
  if (submission.isBusy()) co_return;
  // A bill is paid by the open-bill flow, which opens its own payment page.
  if (controller_->isBillMode()) co_return;
  const TaskScope::Token alive = scope_.token();
  // A quick answer puts the dialog over the cart page in the same paint as
  // the cart page itself; a slow one shows the cart page after a frame or two.
  RepaintHold hold(navigator(), kRepaintHoldCap);
  // The payment page is taken apart once the outcome is on screen, not while
  // the answer is on its way.
  TeardownHold teardown(navigator());
  // The payment page goes once the sale has left: the network thread needs
  // this one to hand the body over, so the page swap (and the cart page's
  // layout) waits for the answer instead of holding the sale back.
  const auto closePaymentPage = [page = QPointer<PaymentPage>(pages_.paymentPage())] {
    if (page) RouteHandle::of(page).close();
  };

  // Built when it goes out: after the question about another attempt the
  // totals are read again.
  const auto send = [this, payment, closePaymentPage]() {
    const CheckoutTotals totals = controller_->totals();
    CreateSaleRequest request = PaymentRequests::sale(controller_->cart(), totals, payment);
    return controller_->submission().sale(std::move(request), PaymentRequests::saleShown(payment, totals),
                                          closePaymentPage);
  };
  QCoro::Task<PaymentOutcome> sending = AttemptPrompt::sendAsking(navigator(), &submission, alive, send);
  const PaymentOutcome outcome = co_await std::move(sending);
  // A sale that never got out leaves the payment page to close now.
  closePaymentPage();
  if (!alive) co_return;
  Navigator* nav = navigator();
  if (!host_ || !nav) co_return;

  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Recorded:
      if (SuccessDialog* done = success_.open(*outcome.sale, PreparedSuccessDialog::recordedAmountPaid(outcome)))
        connect(done, &SuccessDialog::newTransactionRequested, this, &CheckoutFlow::newTransaction);
      break;
    case Kind::RecordedUnreadable: {
      pages_.popToPos();
      controller_->clearTransactionState();
      controller_->catalogue().reload();
      pages_.showRecordedUnreadable();
      break;
    }
    case Kind::Uncertain: UncertainOutcomeNotice::open(nav, UncertainOutcomeNotice::Action::Sale); break;
    case Kind::AgedOut:
      UncertainOutcomeNotice::openAgedOut(nav, outcome.openAction.value_or(PaymentAction::Sale));
      break;
    case Kind::Refused:
    case Kind::BillClosed:
    case Kind::Failed: {
      SnackBarOptions options;
      options.kind = SnackKind::Error;
      nav->showSnackBar(outcome.message, options);
      break;
    }
    case Kind::Busy:
    case Kind::AskFirst: break;
  }
  hold.release();
  teardown.release();
  emit saleFinished(static_cast<int>(outcome.kind));
}

void CheckoutFlow::newTransaction() {
  pages_.popToPos();
  controller_->clearTransactionState();
  controller_->catalogue().reload();
  success_.prepareWhenIdle();
}
