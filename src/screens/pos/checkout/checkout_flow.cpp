#include "screens/pos/checkout/checkout_flow.h"

#include <QTimer>

#include <utility>

#include "models/formatters.h"
#include "models/receipt_data.h"
#include "navigation/navigator.h"
#include "navigation/repaint_hold.h"
#include "navigation/teardown_hold.h"
#include "screens/pos/checkout/attempt_prompt.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/customer_select_result.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/checkout/payment_page.h"
#include "screens/pos/checkout/success_dialog.h"
#include "screens/pos/checkout/uncertain_outcome_notice.h"
#include "screens/pos/payment_requests.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_controller.h"

CheckoutFlow::CheckoutFlow(PosController* state, QWidget* host, QObject* parent)
    : QObject(parent), state_(state), host_(host), pages_(state, host) {
  CheckoutPages::Hooks hooks;
  hooks.onConfirm = [this](PaymentResult payment) { confirmPayment(std::move(payment)); };
  hooks.onLoyaltyBack = [this](QPointer<QWidget> page) { scope_.start(showCustomerSelect(true, page)); };
  pages_.setHooks(std::move(hooks));
}

CheckoutFlow::~CheckoutFlow() { dropPreparedSuccessDialog(); }

CheckoutFlow* CheckoutFlow::attachTo(PosScreen* screen) {
  auto* flow = new CheckoutFlow(screen->state(), screen, screen);
  screen->cartOpener = [flow](PosScreen*) { flow->openCartPage(); };
  return flow;
}

void CheckoutFlow::setBillHandlers(std::function<void(PaymentResult)> settleBill, std::function<void()> startBillSettle,
                                   std::function<void()> secondaryAction) {
  settleBill_ = std::move(settleBill);
  startBillSettle_ = std::move(startBillSettle);
  secondaryAction_ = std::move(secondaryAction);
}

CartPage* CheckoutFlow::cartPage() const { return pages_.cartPage(); }
PaymentPage* CheckoutFlow::paymentPage() const { return pages_.paymentPage(); }
SuccessDialog* CheckoutFlow::successDialog() const { return success_; }

Navigator* CheckoutFlow::navigator() const { return host_ ? Navigator::of(host_) : nullptr; }

double CheckoutFlow::recordedAmountPaid(const PaymentOutcome& outcome) {
  if (outcome.sale && outcome.sale->amountPaid > 0) return outcome.sale->amountPaid;
  return outcome.shown.amountPaid;
}

void CheckoutFlow::startCheckout() {
  // The retry of a sale in doubt is that sale: straight to its payment.
  if (state_->submission().uncertainAttempt(PaymentAction::Sale)) {
    pages_.showPayment();
    return;
  }
  scope_.start(showCustomerSelect());
}

void CheckoutFlow::confirmPayment(PaymentResult payment) { scope_.start(processPayment(std::move(payment))); }

void CheckoutFlow::openCartPage() {
  Navigator* nav = navigator();
  if (!nav) return;
  const bool billMode = state_->isBillMode();
  CartPage::Params p;
  p.cart = &state_->cart();
  p.edit = [state = QPointer<PosController>(state_)](std::function<Cart::Edit()> change) -> QCoro::Task<Cart::Edit> {
    if (!state) return []() -> QCoro::Task<Cart::Edit> { co_return Cart::Edit{}; }();
    return state->editCart(std::move(change));
  };
  p.showGlobalDiscount = !billMode;
  p.onCheckout = [this, billMode] {
    if (billMode && startBillSettle_) startBillSettle_();
    else startCheckout();
  };
  p.onSecondaryAction = [this] {
    if (secondaryAction_) secondaryAction_();
  };
  p.showSecondary = state_->kitchenEnabled();
  p.secondaryLabel = billMode ? QStringLiteral("Tambah Pesanan") : QStringLiteral("Open Bill");
  if (billMode) p.sentItems = state_->bill().sentItems();
  if (billMode) p.bill = &state_->bill();
  p.payWithoutLines = billMode;
  p.billMode = billMode;
  p.totals = [state = QPointer<PosController>(state_)] { return state ? state->totals() : CheckoutTotals{}; };
  p.heldText = [state = QPointer<PosController>(state_)] { return state ? state->blockedText() : QString(); };
  pages_.pushCartPage(new CartPage(std::move(p)));
  prepareSuccessDialogWhenIdle();
}

void CheckoutFlow::prepareSuccessDialogWhenIdle() {
  // After what the cashier is about to see has been handled.
  QTimer::singleShot(0, this, [this] { prepareSuccessDialog(); });
}

void CheckoutFlow::setReceiptPrinter(ReceiptPrinter* printer) {
  printer_ = printer;
  dropPreparedSuccessDialog();
}

QCoro::Task<> CheckoutFlow::showCustomerSelect(bool replaceCurrent, QPointer<QWidget> replacing) {
  const TaskScope::Token alive = scope_.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  auto* page = new CustomerPage(!state_->requireCustomer());
  RouteHandle route = replaceCurrent && replacing ? nav->replaceRoute(replacing, page) : nav->pushRoute(page);
  QCoro::Task<std::optional<CustomerSelectResult>> answer = route.result<CustomerSelectResult>();
  const std::optional<CustomerSelectResult> result = co_await std::move(answer);
  if (!alive || !host_ || !result) co_return;
  // A different customer, or none, starts the loyalty choices afresh.
  QCoro::Task<Cart::Edit> choosing =
      state_->editCart([cart = &state_->cart(), customer = result->customer] { return cart->setCustomer(customer); });
  const Cart::Edit chosen = co_await std::move(choosing);
  if (!alive || !host_) co_return;
  if (chosen.kind == Cart::Edit::Kind::Held || chosen.kind == Cart::Edit::Kind::WouldEndAttempt) co_return;
  if (result->customer) {
    QCoro::Task<> loyalty = pages_.showLoyaltySelect();
    co_await std::move(loyalty);
  } else if (result->skipped && !state_->requireCustomer()) {
    pages_.showPayment();
  }
}

QCoro::Task<> CheckoutFlow::processPayment(PaymentResult payment) {
  PaymentSubmission& submission = state_->submission();
  if (submission.isBusy()) co_return;
  if (state_->isBillMode()) {
    if (settleBill_) settleBill_(std::move(payment));
    co_return;
  }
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
    const CheckoutTotals totals = state_->totals();
    PaymentShown shown;
    shown.paymentMethod = payment.paymentMethod;
    shown.amountPaid = payment.amountPaid;
    shown.orderName = payment.orderName;
    shown.total = totals.payableTotal;
    CreateSaleRequest request = PaymentRequests::sale(state_->cart(), totals, payment);
    return state_->submission().sale(std::move(request), std::move(shown), closePaymentPage);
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
      openSuccessDialog(*outcome.sale, recordedAmountPaid(outcome), [this] { newTransaction(); });
      break;
    case Kind::RecordedUnreadable: {
      pages_.popToPos();
      state_->clearTransactionState();
      state_->catalogue().reload();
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

void CheckoutFlow::openSuccessDialog(const SaleResponse& sale, double amountPaid, std::function<void()> onNewTransaction) {
  Navigator* nav = navigator();
  if (!nav) return;
  const double difference = amountPaid - sale.grandTotal;
  SuccessDialog::Params d;
  d.invoiceNumber = sale.invoiceNumber;
  d.totalText = formatRupiah(sale.grandTotal);
  d.changeText = difference > 0 ? formatRupiah(difference) : QString();
  d.receiptData = ReceiptData::afterSale(sale, amountPaid);
  d.onNewTransaction = std::move(onNewTransaction);
  if (!preparedSuccess_ || preparedSuccessRoute_.isGone() || preparedSuccessRoute_.navigator() != nav) {
    dropPreparedSuccessDialog();
    prepareSuccessDialog();
  }
  success_ = std::exchange(preparedSuccess_, nullptr);
  const RouteHandle prepared = std::exchange(preparedSuccessRoute_, RouteHandle());
  if (!success_) return;
  success_->fill(std::move(d));
  nav->openPrepared(prepared);
}

void CheckoutFlow::prepareSuccessDialog() {
  Navigator* nav = navigator();
  if (!nav || (preparedSuccess_ && preparedSuccessRoute_.isActive())) return;
  preparedSuccess_ = new SuccessDialog(printer_);
  DialogOptions options;
  options.dismissible = false;
  options.maxWidth = 440;
  preparedSuccessRoute_ = nav->prepareDialog(preparedSuccess_, options);
  // Only "Transaksi Baru" leads on: the cart of a recorded sale must not stay open to be paid again.
  preparedSuccessRoute_.setBackHandler([] { return false; });
}

void CheckoutFlow::dropPreparedSuccessDialog() {
  std::exchange(preparedSuccessRoute_, RouteHandle()).close();
  preparedSuccess_ = nullptr;
}

void CheckoutFlow::newTransaction() {
  pages_.popToPos();
  state_->clearTransactionState();
  state_->catalogue().reload();
  prepareSuccessDialogWhenIdle();
}
