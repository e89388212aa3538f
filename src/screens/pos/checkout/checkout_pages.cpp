/*
 * Puts the checkout's loyalty and payment pages on the host's navigator and handles the way back
 * from them. showLoyaltySelect loads the loyalty settings and either goes straight to showPayment
 * or pushes the loyalty page. A choice made there runs chooseLoyalty, which edits the cart and
 * then calls showPayment. showPayment builds the payment page, tied to an attempt in doubt when
 * one is open, whose abandon action runs abandonAttempt. The Hooks carry the confirmation and the
 * loyalty back step out, and each coroutine checks its scope token and the host after every await,
 * since the pages may be gone by then.
 */
#include "screens/pos/checkout/checkout_pages.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "screens/pos/checkout/attempt_prompt.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/loyalty_page.h"
#include "screens/pos/checkout/opening_guard.h"
#include "screens/pos/checkout/payment_page.h"
#include "screens/pos/pos_screen_state.h"
#include "widgets/notice_dialog.h"

CheckoutPages::CheckoutPages(PosScreenState* state, QWidget* host, QObject* parent)
    : QObject(parent), _state(state), _host(host) {}

CheckoutPages::~CheckoutPages() = default;

void CheckoutPages::setHooks(Hooks hooks) { _hooks = std::move(hooks); }

// Null once the host widget is gone; every method that needs the navigator returns early then.
Navigator* CheckoutPages::navigator() const { return _host ? Navigator::of(_host) : nullptr; }

void CheckoutPages::pushCartPage(CartPage* page) {
  Navigator* nav = navigator();
  if (!nav) return;
  _cartPage = page;
  nav->pushRoute(page);
  OpeningGuard::arm(page);
}

CartPage* CheckoutPages::cartPage() const { return _cartPage; }
PaymentPage* CheckoutPages::paymentPage() const { return _paymentPage; }

QCoro::Task<> CheckoutPages::showLoyaltySelect() {
  const TaskScope::Token alive = _scope.token();
  QCoro::Task<std::optional<QList<LoyaltySettings>>> load = _state->loyaltyService().getLoyaltySettings();
  const std::optional<QList<LoyaltySettings>> settings = co_await std::move(load);
  if (!alive || !_host) co_return;
  Navigator* nav = navigator();
  const std::optional<Customer> customer = _state->cart().customer();
  // A failed settings load, a missing navigator or a cart without a customer skips loyalty and
  // opens the payment page directly.
  if (!settings || !nav || !customer) {
    showPayment();
    co_return;
  }
  // The loyalty page is offered only when at least one setting is active; an empty list counts as
  // none active.
  const bool active = std::any_of(settings->begin(), settings->end(), [](const LoyaltySettings& s) { return s.isActive; });
  if (!active) {
    // With no active setting, any loyalty type and voucher left on the cart are cleared through
    // the controller's edit before the payment page reads the totals.
    QCoro::Task<Cart::Edit> clearing = _state->editCart([cart = &_state->cart()] { return cart->setLoyalty(std::nullopt, std::nullopt); });
    co_await std::move(clearing);
    if (!alive || !_host) co_return;
    showPayment();
    co_return;
  }
  LoyaltyPage::Params p;
  p.customer = *customer;
  p.settings = *settings;
  p.total = _state->totals().billAwareTotal;
  p.initialVoucher = _state->cart().voucher();
  // Both choices start chooseLoyalty in _scope, so they end with this object; skipping passes no
  // type.
  p.onSelect = [this](QString type) { _scope.start(chooseLoyalty(type)); };
  p.onSkip = [this] { _scope.start(chooseLoyalty(std::nullopt)); };
  p.onVoucherChanged = [this](std::optional<AppliedVoucher> voucher) {
    // A voucher change keeps the loyalty type already chosen and writes straight to the cart,
    // without going through editCart as the choice itself does.
    _state->cart().setLoyalty(_state->cart().loyaltyType(), std::move(voucher));
  };
  auto* page = new LoyaltyPage(std::move(p));
  _loyaltyPage = page;
  RouteHandle route = nav->pushRoute(page);
  OpeningGuard::arm(page);
  // Back does not close the loyalty page: the customer page takes its place.
  route.setBackHandler([this, page = QPointer<QWidget>(page)] {
    // Paying an open bill: the customer is the bill's, so back just leaves.
    if (_state->isBillMode()) return true;
    // Deferred by one event-loop turn so the hook swaps the page only after this handler has
    // returned false, which keeps the route open.
    QTimer::singleShot(0, this, [this, page] {
      if (page && _host && _hooks.onLoyaltyBack) _hooks.onLoyaltyBack(page);
    });
    return false;
  });
}

QCoro::Task<> CheckoutPages::chooseLoyalty(std::optional<QString> type) {
  const TaskScope::Token alive = _scope.token();
  // The loyalty page closes before the cart edit, so the payment page is pushed over whatever lies
  // beneath it.
  if (_loyaltyPage) RouteHandle::of(_loyaltyPage).close();
  QCoro::Task<Cart::Edit> choosing = _state->editCart(
      [cart = &_state->cart(), type] { return cart->setLoyalty(type, cart->voucher()); });
  const Cart::Edit chosen = co_await std::move(choosing);
  if (!alive || !_host) co_return;
  // A held edit, or one that would end an attempt in doubt, stops here without a payment page.
  if (chosen.kind == Cart::Edit::Kind::Held || chosen.kind == Cart::Edit::Kind::WouldEndAttempt) co_return;
  showPayment();
}

void CheckoutPages::showPayment() {
  Navigator* nav = navigator();
  if (!nav) return;
  PaymentSubmission& submission = _state->submission();
  const bool billMode = _state->isBillMode();
  PaymentPage::Params p;
  // The cart's payable total, replaced below by the shown total when an attempt is in doubt.
  p.total = _state->totals().payableTotal;
  p.isProcessing = submission.isBusy();
  p.onConfirm = [this](PaymentResult result) {
    if (_hooks.onConfirm) _hooks.onConfirm(std::move(result));
  };
  p.showOrderName = _state->kitchenEnabled() && !billMode;
  // In bill mode the attempt is looked up as a settlement of the bill's id (0 when the bill has
  // none), otherwise as a sale.
  const PaymentAttempt* open =
      billMode ? submission.uncertainAttempt(PaymentAction::Settlement, _state->bill().id().value_or(0))
               : submission.uncertainAttempt(PaymentAction::Sale);
  // An attempt in doubt fixes the page to what was shown for it and offers to abandon it.
  if (open) {
    p.fixed = open->shown;
    p.total = open->shown.total;
    p.showOrderName = open->shown.orderName.has_value();
    p.onAbandon = [this] { _scope.start(abandonAttempt()); };
  }
  _paymentPage = new PaymentPage(std::move(p));
  nav->pushRoute(_paymentPage);
  OpeningGuard::arm(_paymentPage);
}

QCoro::Task<> CheckoutPages::abandonAttempt() {
  const TaskScope::Token alive = _scope.token();
  // Uses whatever attempt the submission holds, of any action; without one there is nothing to
  // end.
  const PaymentAttempt* open = _state->submission().attempt();
  if (!open) co_return;
  QCoro::Task<bool> asked = AttemptPrompt::confirmEnd(navigator(), open->action);
  const bool ended = co_await std::move(asked);
  // The attempt ends only when the cashier confirms and this object is still alive.
  if (!alive || !ended) co_return;
  _state->submission().abandon();
  // Back on the cart page: the next "Bayar" walks the whole checkout afresh.
  if (_paymentPage) RouteHandle::of(_paymentPage).close();
}

void CheckoutPages::popToPos() {
  Navigator* nav = navigator();
  if (!nav) return;
  // Closes every route above the host's, topmost first; the host's own route stays.
  const RouteHandle base = nav->routeOf(_host);
  const QList<RouteHandle> routes = nav->routes();
  const qsizetype at = routes.indexOf(base);
  if (!base.isValid() || at < 0) {
    // When the host has no route on the stack, at most one route is popped.
    if (nav->canPop()) nav->pop();
    return;
  }
  for (qsizetype i = routes.size() - 1; i > at; --i) routes[i].close();
}

void CheckoutPages::showRecordedUnreadable() {
  Navigator* nav = navigator();
  if (!nav) return;
  DialogOptions options;
  // Not dismissible, so the warning stays until closed from within the dialog.
  options.dismissible = false;
  nav->openDialog(new NoticeDialog(NoticeDialog::Tone::Warning, QString::fromUtf8(kUnreadableTitle),
                                   QString::fromUtf8(kUnreadableText)),
                  options);
}
