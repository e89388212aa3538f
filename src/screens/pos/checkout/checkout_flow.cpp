#include "screens/pos/checkout/checkout_flow.h"

#include <QTimer>

#include <utility>

#include "models/formatters.h"
#include "models/receipt_data.h"
#include "navigation/navigator.h"
#include "navigation/repaint_hold.h"
#include "navigation/teardown_hold.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/customer_select_result.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/checkout/opening_guard.h"
#include "screens/pos/checkout/payment_page.h"
#include "screens/pos/checkout/success_dialog.h"
#include "screens/pos/checkout/uncertain_outcome_notice.h"
#include "screens/pos/payment_requests.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_screen_state.h"

CheckoutFlow::CheckoutFlow(PosScreenState* state, QWidget* host, QObject* parent)
    : QObject(parent), _state(state), _host(host), _pages(state, host) {
  CheckoutPages::Hooks hooks;
  hooks.onConfirm = [this](PaymentResult payment) { confirmPayment(std::move(payment)); };
  hooks.onLoyaltyBack = [this](QPointer<QWidget> page) { _scope.start(_showCustomerSelect(true, page)); };
  _pages.setHooks(std::move(hooks));
}

CheckoutFlow::~CheckoutFlow() { dropPreparedSuccessDialog(); }

CheckoutFlow* CheckoutFlow::attachTo(PosScreen* screen) {
  auto* flow = new CheckoutFlow(screen->state(), screen, screen);
  screen->cartOpener = [flow](PosScreen*) { flow->_openCartPage(); };
  return flow;
}

void CheckoutFlow::setBillHandlers(std::function<void(PaymentResult)> settleBill, std::function<void()> startBillSettle,
                                   std::function<void()> secondaryAction) {
  _settleBill = std::move(settleBill);
  _startBillSettle = std::move(startBillSettle);
  _secondaryAction = std::move(secondaryAction);
}

CartPage* CheckoutFlow::cartPage() const { return _pages.cartPage(); }
PaymentPage* CheckoutFlow::paymentPage() const { return _pages.paymentPage(); }
SuccessDialog* CheckoutFlow::successDialog() const { return _success; }

Navigator* CheckoutFlow::navigator() const { return _host ? Navigator::of(_host) : nullptr; }

double CheckoutFlow::recordedAmountPaid(const PaymentOutcome& outcome) {
  if (outcome.sale && outcome.sale->amountPaid > 0) return outcome.sale->amountPaid;
  return outcome.shown.amountPaid;
}

void CheckoutFlow::startCheckout() {
  // The retry of a sale in doubt is that sale: straight to its payment.
  if (_state->submission().uncertainAttempt(PaymentAction::Sale)) {
    _pages.showPayment();
    return;
  }
  _scope.start(_showCustomerSelect());
}

void CheckoutFlow::confirmPayment(PaymentResult payment) { _scope.start(_processPayment(std::move(payment))); }

void CheckoutFlow::_openCartPage() {
  Navigator* nav = navigator();
  if (!nav) return;
  const bool billMode = _state->isBillMode();
  CartPage::Params p;
  p.cart = &_state->cart();
  p.edit = [state = QPointer<PosScreenState>(_state)](std::function<Cart::Edit()> change) -> QCoro::Task<Cart::Edit> {
    if (!state) return []() -> QCoro::Task<Cart::Edit> { co_return Cart::Edit{}; }();
    return state->editCart(std::move(change));
  };
  p.showGlobalDiscount = !billMode;
  p.onCheckout = [this, billMode] {
    if (billMode && _startBillSettle) _startBillSettle();
    else startCheckout();
  };
  p.onSecondaryAction = [this] {
    if (_secondaryAction) _secondaryAction();
  };
  p.showSecondary = _state->kitchenEnabled();
  p.secondaryLabel = billMode ? QStringLiteral("Tambah Pesanan") : QStringLiteral("Open Bill");
  if (billMode) p.sentItems = _state->bill().sentItems();
  p.payWithoutLines = billMode;
  p.billMode = billMode;
  p.billTotal = _state->bill().total();
  p.heldText = [state = QPointer<PosScreenState>(_state)] { return state ? state->blockedText() : QString(); };
  _pages.pushCartPage(new CartPage(std::move(p)));
  prepareSuccessDialogWhenIdle();
}

void CheckoutFlow::prepareSuccessDialogWhenIdle() {
  // After what the cashier is about to see has been handled.
  QTimer::singleShot(0, this, [this] { prepareSuccessDialog(); });
}

void CheckoutFlow::setReceiptPrinter(ReceiptPrinter* printer) {
  _printer = printer;
  dropPreparedSuccessDialog();
}

QCoro::Task<> CheckoutFlow::_showCustomerSelect(bool replaceCurrent, QPointer<QWidget> replacing) {
  const TaskScope::Token alive = _scope.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  auto* page = new CustomerPage(!_state->requireCustomer());
  RouteHandle route = replaceCurrent && replacing ? nav->replaceRoute(replacing, page) : nav->pushRoute(page);
  OpeningGuard::arm(page);
  QCoro::Task<std::optional<CustomerSelectResult>> answer = route.result<CustomerSelectResult>();
  const std::optional<CustomerSelectResult> result = co_await std::move(answer);
  if (!alive || !_host || !result) co_return;
  // A different customer, or none, starts the loyalty choices afresh.
  QCoro::Task<Cart::Edit> choosing =
      _state->editCart([cart = &_state->cart(), customer = result->customer] { return cart->setCustomer(customer); });
  const Cart::Edit chosen = co_await std::move(choosing);
  if (!alive || !_host) co_return;
  if (chosen.kind == Cart::Edit::Kind::Held || chosen.kind == Cart::Edit::Kind::WouldEndAttempt) co_return;
  if (result->customer) {
    QCoro::Task<> loyalty = _pages.showLoyaltySelect();
    co_await std::move(loyalty);
  } else if (result->skipped && !_state->requireCustomer()) {
    _pages.showPayment();
  }
}

QCoro::Task<> CheckoutFlow::_processPayment(PaymentResult payment) {
  PaymentSubmission& submission = _state->submission();
  if (submission.isBusy()) co_return;
  if (_state->isBillMode()) {
    if (_settleBill) _settleBill(std::move(payment));
    co_return;
  }
  const TaskScope::Token alive = _scope.token();
  // A quick answer puts the dialog over the cart page in the same paint as
  // the cart page itself; a slow one shows the cart page after a frame or two.
  RepaintHold hold(navigator(), kRepaintHoldCap);
  // The payment page is taken apart once the outcome is on screen, not while
  // the answer is on its way.
  TeardownHold teardown(navigator());
  // The payment page goes once the sale has left: the network thread needs
  // this one to hand the body over, so the page swap (and the cart page's
  // layout) waits for the answer instead of holding the sale back.
  const auto closePaymentPage = [page = QPointer<PaymentPage>(_pages.paymentPage())] {
    if (page) RouteHandle::of(page).close();
  };

  const CheckoutTotals totals = _state->totals();
  PaymentShown shown;
  shown.paymentMethod = payment.paymentMethod;
  shown.amountPaid = payment.amountPaid;
  shown.orderName = payment.orderName;
  shown.total = totals.payableTotal;
  CreateSaleRequest request = PaymentRequests::sale(_state->cart(), totals, payment);
  QCoro::Task<PaymentOutcome> sending = submission.sale(std::move(request), std::move(shown), closePaymentPage);
  const PaymentOutcome outcome = co_await std::move(sending);
  // A sale that never got out leaves the payment page to close now.
  closePaymentPage();
  if (!alive) co_return;
  Navigator* nav = navigator();
  if (!_host || !nav) co_return;

  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Recorded:
      openSuccessDialog(*outcome.sale, recordedAmountPaid(outcome), [this] { _newTransaction(); });
      break;
    case Kind::RecordedUnreadable: {
      _pages.popToPos();
      _state->clearTransactionState();
      _state->catalogue().reload();
      _pages.showRecordedUnreadable();
      break;
    }
    case Kind::Uncertain:
      UncertainOutcomeNotice::open(nav, UncertainOutcomeNotice::Action::Sale);
      break;
    case Kind::Refused:
    case Kind::Failed: {
      SnackBarOptions options;
      options.kind = SnackKind::Error;
      nav->showSnackBar(outcome.message, options);
      break;
    }
    case Kind::Busy:
      break;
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
  if (!_preparedSuccess || _preparedSuccessRoute.isGone() || _preparedSuccessRoute.navigator() != nav) {
    dropPreparedSuccessDialog();
    prepareSuccessDialog();
  }
  _success = std::exchange(_preparedSuccess, nullptr);
  const RouteHandle prepared = std::exchange(_preparedSuccessRoute, RouteHandle());
  if (!_success) return;
  _success->fill(std::move(d));
  nav->openPrepared(prepared);
  OpeningGuard::arm(_success);
}

void CheckoutFlow::prepareSuccessDialog() {
  Navigator* nav = navigator();
  if (!nav || (_preparedSuccess && _preparedSuccessRoute.isActive())) return;
  _preparedSuccess = new SuccessDialog(_printer);
  DialogOptions options;
  options.dismissible = false;
  options.maxWidth = 440;
  _preparedSuccessRoute = nav->prepareDialog(_preparedSuccess, options);
  // Only "Transaksi Baru" leads on: the cart of a recorded sale must not stay open to be paid again.
  _preparedSuccessRoute.setBackHandler([] { return false; });
}

void CheckoutFlow::dropPreparedSuccessDialog() {
  std::exchange(_preparedSuccessRoute, RouteHandle()).close();
  _preparedSuccess = nullptr;
}

void CheckoutFlow::_newTransaction() {
  _pages.popToPos();
  // The grid comes back under the pointer that tapped "Transaksi Baru".
  OpeningGuard::arm(_host);
  _state->clearTransactionState();
  _state->catalogue().reload();
  prepareSuccessDialogWhenIdle();
}
