#include "screens/pos/checkout/checkout_flow.h"

#include <QTimer>

#include <utility>

#include "models/formatters.h"
#include "models/receipt_data.h"
#include "navigation/navigator.h"
#include "navigation/repaint_hold.h"
#include "navigation/teardown_hold.h"
#include "screens/pos/checkout/cart_screen.h"
#include "screens/pos/checkout/customer_select_result.h"
#include "screens/pos/checkout/customer_select_sheet.h"
#include "screens/pos/checkout/payment_sheet.h"
#include "screens/pos/checkout/success_dialog.h"
#include "screens/pos/checkout/uncertain_outcome_notice.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_screen_state.h"

CheckoutFlow::CheckoutFlow(PosScreenState* state, QWidget* host, QObject* parent)
    : QObject(parent), _state(state), _host(host), _submission(&state->saleService()), _pages(state, host) {
  CheckoutPages::Hooks hooks;
  hooks.isBusy = [this] { return _submission.isProcessing(); };
  hooks.onConfirm = [this](PaymentResult payment) { confirmPayment(std::move(payment)); };
  hooks.onLoyaltyBack = [this](QPointer<QWidget> page) { _scope.start(_showCustomerSelect(true, page)); };
  _pages.setHooks(std::move(hooks));
  connect(state, &PosScreenState::cartChanged, this, &CheckoutFlow::followTransaction);
  connect(state, &PosScreenState::transactionChanged, this, &CheckoutFlow::followTransaction);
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

bool CheckoutFlow::isSelling() const { return _state->_isProcessingPayment || _submission.isProcessing(); }

CartScreen* CheckoutFlow::cartPage() const { return _pages.cartPage(); }
PaymentSheet* CheckoutFlow::paymentPage() const { return _pages.paymentPage(); }
SuccessDialog* CheckoutFlow::successDialog() const { return _success; }

Navigator* CheckoutFlow::navigator() const { return _host ? Navigator::of(_host) : nullptr; }

CheckoutChoices CheckoutFlow::choices() const {
  CheckoutChoices c;
  c.customer = _state->_selectedCustomer;
  c.loyaltyType = _state->_loyaltyType;
  c.voucher = _state->_appliedVoucher;
  c.discountType = _state->_globalDiscountType;
  c.discountValue = _state->_globalDiscountValue;
  return c;
}

CheckoutTotals CheckoutFlow::totals() const { return _state->totals(); }

void CheckoutFlow::followTransaction() {
  if (!_submission.currentKey().isEmpty())
    _submission.follow(SaleSubmission::buildRequest(_state->_cart, choices(), totals(), PaymentResult{}));
}

void CheckoutFlow::startCheckout() { _scope.start(_showCustomerSelect()); }

void CheckoutFlow::confirmPayment(PaymentResult payment) { _scope.start(_processPayment(std::move(payment))); }

void CheckoutFlow::_openCartPage() {
  Navigator* nav = navigator();
  if (!nav) return;
  const bool billMode = _state->isBillMode();
  CartScreen::Params p;
  p.cartItems = &_state->_cart;
  p.enforceStock = !_state->_allowZeroQty;
  p.getStockQty = [state = QPointer<PosScreenState>(_state)](qint64 product, std::optional<qint64> variant) -> qint64 {
    return state ? state->_getStockQty(product, variant) : 0;
  };
  p.globalDiscountType = _state->_globalDiscountType;
  p.globalDiscountValue = _state->_globalDiscountValue;
  p.onGlobalDiscountChanged = [this](DiscountType type, double value) { _state->setGlobalDiscount(type, value); };
  p.showGlobalDiscount = !billMode;
  p.onItemDiscountChanged = [this](quint64, DiscountType, double) { _state->notifyCartChanged(); };
  p.onCheckout = [this, billMode] {
    if (billMode && _startBillSettle) _startBillSettle();
    else startCheckout();
  };
  p.onCartChanged = [this] { _state->notifyCartChanged(); };
  p.onSecondaryAction = [this] {
    if (_secondaryAction) _secondaryAction();
  };
  p.showSecondary = _state->_kitchenEnabled;
  p.secondaryLabel = billMode ? QStringLiteral("Tambah Pesanan") : QStringLiteral("Open Bill");
  if (billMode) p.sentItems = _state->_sentItems;
  p.payWithoutLines = billMode;
  p.billMode = billMode;
  p.billTotal = _state->_billTotal;
  p.isBusy = [this] { return _state->_isProcessingPayment || _submission.isProcessing(); };
  _pages.pushCartPage(new CartScreen(std::move(p)));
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
  auto* page = new CustomerSelectSheet(!_state->_requireCustomer);
  RouteHandle route = replaceCurrent && replacing ? nav->replaceRoute(replacing, page) : nav->pushRoute(page);
  QCoro::Task<std::optional<CustomerSelectResult>> answer = route.result<CustomerSelectResult>();
  const std::optional<CustomerSelectResult> result = co_await std::move(answer);
  if (!alive || !_host || !result) co_return;
  // A different customer, or none, starts the loyalty choices afresh.
  CheckoutChoices next = choices();
  next.setCustomer(result->customer);
  _state->setSelectedCustomer(next.customer);
  if (next.loyaltyType != _state->_loyaltyType || !next.voucher != !_state->_appliedVoucher)
    _state->setLoyalty(next.loyaltyType, next.voucher);
  if (result->customer) {
    co_await _pages.showLoyaltySelect();
  } else if (result->skipped && !_state->_requireCustomer) {
    _pages.showPayment();
  }
}

QCoro::Task<> CheckoutFlow::_processPayment(PaymentResult payment) {
  if (_state->_isProcessingPayment || _submission.isProcessing()) co_return;
  if (_state->isBillMode()) {
    if (_settleBill) _settleBill(std::move(payment));
    co_return;
  }
  const TaskScope::Token alive = _scope.token();
  _state->setProcessingPayment(true);
  // A quick answer puts the dialog over the cart page in the same paint as
  // the cart page itself; a slow one shows the cart page after a frame or two.
  RepaintHold hold(navigator(), kRepaintHoldCap);
  // The payment page is taken apart once the outcome is on screen, not while
  // the answer is on its way.
  TeardownHold teardown(navigator());
  // The payment page goes once the sale has left: the network thread needs
  // this one to hand the body over, so the page swap (and the cart page's
  // layout) waits for the answer instead of holding the sale back.
  const auto closePaymentPage = [page = QPointer<PaymentSheet>(_pages.paymentPage())] {
    if (page) RouteHandle::of(page).close();
  };

  const CreateSaleRequest request = SaleSubmission::buildRequest(_state->_cart, choices(), totals(), payment);
  QCoro::Task<SaleSubmission::Outcome> sending = _submission.submit(request, closePaymentPage);
  const SaleSubmission::Outcome outcome = co_await std::move(sending);
  // A sale that never got out leaves the payment page to close now.
  closePaymentPage();
  if (!alive) co_return;
  _state->setProcessingPayment(false);
  Navigator* nav = navigator();
  if (!_host || !nav) co_return;

  using Kind = SaleSubmission::Outcome::Kind;
  switch (outcome.kind) {
    case Kind::Recorded:
      openSuccessDialog(*outcome.sale, outcome.amountPaid, [this] { _newTransaction(); });
      break;
    case Kind::RecordedUnreadable: {
      _submission.reset();
      _pages.popToPos();
      _state->clearTransactionState();
      _state->reloadProductsAndStock();
      _pages.showRecordedUnreadable();
      break;
    }
    case Kind::Unknown:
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
  // After a recorded sale the cart page is only ever closed ("Transaksi Baru",
  // or the pop before the notice): rebuilding it under the dialog would just
  // hold the dialog's first paint back.
  const bool staysOnCartPage = outcome.kind != Kind::Recorded && outcome.kind != Kind::RecordedUnreadable;
  if (CartScreen* cart = _pages.cartPage(); cart && staysOnCartPage) cart->refresh();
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
  _state->clearTransactionState();
  _submission.reset();
  _state->reloadProductsAndStock();
  prepareSuccessDialogWhenIdle();
}
