#include "screens/pos/checkout/checkout_pages.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "screens/pos/checkout/cart_screen.h"
#include "screens/pos/checkout/loyalty_select_sheet.h"
#include "screens/pos/checkout/payment_sheet.h"
#include "screens/pos/pos_screen_state.h"
#include "widgets/notice_dialog.h"

CheckoutPages::CheckoutPages(PosScreenState* state, QWidget* host, QObject* parent)
    : QObject(parent), _state(state), _host(host) {}

CheckoutPages::~CheckoutPages() = default;

void CheckoutPages::setHooks(Hooks hooks) { _hooks = std::move(hooks); }

Navigator* CheckoutPages::navigator() const { return _host ? Navigator::of(_host) : nullptr; }

void CheckoutPages::pushCartPage(CartScreen* page) {
  Navigator* nav = navigator();
  if (!nav) return;
  _cartPage = page;
  nav->pushRoute(page);
}

CartScreen* CheckoutPages::cartPage() const { return _cartPage; }
PaymentSheet* CheckoutPages::paymentPage() const { return _paymentPage; }

QCoro::Task<> CheckoutPages::showLoyaltySelect() {
  const TaskScope::Token alive = _scope.token();
  QCoro::Task<QList<LoyaltySettings>> load = _state->loyaltyService().getLoyaltySettings();
  const QList<LoyaltySettings> settings = co_await std::move(load);
  if (!alive || !_host) co_return;
  const bool active = std::any_of(settings.begin(), settings.end(), [](const LoyaltySettings& s) { return s.isActive; });
  Navigator* nav = navigator();
  if (!active || !nav || !_state->_selectedCustomer) {
    _state->setLoyalty(std::nullopt, std::nullopt);
    showPayment();
    co_return;
  }
  LoyaltySelectSheet::Params p;
  p.customer = *_state->_selectedCustomer;
  p.settings = settings;
  p.total = _state->totals().billAwareTotal;
  p.initialVoucher = _state->_appliedVoucher;
  p.onSelect = [this](QString type) {
    if (_loyaltyPage) RouteHandle::of(_loyaltyPage).close();
    _state->setLoyalty(type, _state->_appliedVoucher);
    showPayment();
  };
  p.onSkip = [this] {
    if (_loyaltyPage) RouteHandle::of(_loyaltyPage).close();
    _state->setLoyalty(std::nullopt, _state->_appliedVoucher);
    showPayment();
  };
  p.onVoucherChanged = [this](std::optional<AppliedVoucher> voucher) { _state->setLoyalty(_state->_loyaltyType, voucher); };
  auto* page = new LoyaltySelectSheet(std::move(p));
  _loyaltyPage = page;
  RouteHandle route = nav->pushRoute(page);
  // Back does not close the loyalty page: the customer page takes its place.
  route.setBackHandler([this, page = QPointer<QWidget>(page)] {
    // Paying an open bill: the customer is the bill's, so back just leaves.
    if (_state->isBillMode()) return true;
    QTimer::singleShot(0, this, [this, page] {
      if (page && _host && _hooks.onLoyaltyBack) _hooks.onLoyaltyBack(page);
    });
    return false;
  });
}

void CheckoutPages::showPayment() {
  Navigator* nav = navigator();
  if (!nav) return;
  PaymentSheet::Params p;
  p.total = _state->totals().payableTotal;
  p.isProcessing = _state->_isProcessingPayment || (_hooks.isBusy && _hooks.isBusy());
  p.onConfirm = [this](PaymentResult result) {
    if (_hooks.onConfirm) _hooks.onConfirm(std::move(result));
  };
  p.showOrderName = _state->_kitchenEnabled && !_state->isBillMode();
  _paymentPage = new PaymentSheet(std::move(p));
  nav->pushRoute(_paymentPage);
}

void CheckoutPages::popToPos() {
  Navigator* nav = navigator();
  if (!nav) return;
  const RouteHandle base = nav->routeOf(_host);
  const QList<RouteHandle> routes = nav->routes();
  const qsizetype at = routes.indexOf(base);
  if (!base.isValid() || at < 0) {
    if (nav->canPop()) nav->pop();
    return;
  }
  for (qsizetype i = routes.size() - 1; i > at; --i) routes[i].close();
}

void CheckoutPages::showRecordedUnreadable() {
  Navigator* nav = navigator();
  if (!nav) return;
  DialogOptions options;
  options.dismissible = false;
  nav->openDialog(new NoticeDialog(NoticeDialog::Tone::Warning, QString::fromUtf8(kUnreadableTitle),
                                   QString::fromUtf8(kUnreadableText)),
                  options);
}
