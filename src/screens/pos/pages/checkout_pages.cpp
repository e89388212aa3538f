/*
 * Walks a checkout's pages on the navigator found from `host_`. `showLoyaltySelect` reads the
 * loyalty settings and either pushes the loyalty page or goes straight to `showPayment`. The
 * loyalty page's choices pass through `controller_->editCart` before the payment page opens. The
 * payment page's confirmation is re-emitted as `paymentConfirmed`. Coroutines run in `scope_` and
 * check its token, and `host_` where they touch pages, after each await. `loyaltyPage_` and
 * `paymentPage_` are QPointers to the latest pages pushed, so they become null once those widgets
 * are deleted.
 */
#include "screens/pos/pages/checkout_pages.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/pages/loyalty_page.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/cashier/pos_controller.h"
#include "widgets/notice_dialog.h"

CheckoutPages::CheckoutPages(PosController* controller, QWidget* host, QObject* parent)
    : QObject(parent), controller_(controller), host_(host) {}

CheckoutPages::~CheckoutPages() = default;

// `host_` is a QPointer, so this gives null once the host widget is destroyed.
Navigator* CheckoutPages::navigator() const { return host_ ? Navigator::of(host_) : nullptr; }

PaymentPage* CheckoutPages::paymentPage() const { return paymentPage_; }

QCoro::Task<> CheckoutPages::showLoyaltySelect() {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<std::optional<QList<LoyaltySettings>>> load = controller_->loyaltyService().getLoyaltySettings();
  const std::optional<QList<LoyaltySettings>> settings = co_await std::move(load);
  // The settings load is awaited, so the flow stops if these pages or the host went away
  // meanwhile.
  if (!alive || !host_) co_return;
  Navigator* nav = navigator();
  const std::optional<Customer> customer = controller_->cart().customer();
  // Settings that could not be read (nullopt), no navigator, or no customer on the cart all go to
  // the payment page with the cart's choices unchanged.
  if (!settings || !nav || !customer) {
    showPayment();
    co_return;
  }
  const bool active =
      std::any_of(settings->begin(), settings->end(), [](const LoyaltySettings& s) { return s.isActive; });
  // With no active programme, both loyalty type and voucher are cleared through the cart before
  // the payment page opens.
  if (!active) {
    QCoro::Task<Cart::Edit> clearing =
        controller_->editCart([cart = &controller_->cart()] { return cart->setLoyalty(std::nullopt, std::nullopt); });
    co_await std::move(clearing);
    if (!alive || !host_) co_return;
    showPayment();
    co_return;
  }
  LoyaltyPage::Params p;
  p.customer = *customer;
  p.settings = *settings;
  // The voucher on this page is checked against `billAwareTotal`, while the payment page starts
  // from `payableTotal`.
  p.total = controller_->totals().billAwareTotal;
  p.initialVoucher = controller_->cart().voucher();
  auto* page = new LoyaltyPage(std::move(p));
  connect(page, &LoyaltyPage::loyaltyChosen, this, [this](const QString& type) { scope_.start(chooseLoyalty(type)); });
  connect(page, &LoyaltyPage::skipped, this, [this] { scope_.start(chooseLoyalty(std::nullopt)); });
  connect(page, &LoyaltyPage::voucherChanged, this,
          [this](const std::optional<AppliedVoucher>& voucher) { scope_.start(chooseVoucher(voucher)); });
  // Kept so that `chooseLoyalty` can close this page and `chooseVoucher` can put the cart's
  // voucher back on it.
  loyaltyPage_ = page;
  RouteHandle route = nav->pushRoute(page);
  // Back does not close the loyalty page: the customer page takes its place.
  route.setBackHandler([this, page = QPointer<QWidget>(page)] {
    // Paying an open bill: the customer is the bill's, so back just leaves.
    if (controller_->isBillMode()) return true;
    // The signal goes out on a later event-loop turn, after this handler has returned to the
    // navigator, and only if the page and host still exist then.
    QTimer::singleShot(0, this, [this, page] {
      if (page && host_) emit loyaltyBackRequested(page);
    });
    return false;
  });
}

QCoro::Task<> CheckoutPages::chooseLoyalty(std::optional<QString> type) {
  const TaskScope::Token alive = scope_.token();
  // The loyalty page closes at once, before the cart edit is awaited.
  if (loyaltyPage_) RouteHandle::of(loyaltyPage_).close();
  QCoro::Task<Cart::Edit> choosing =
      controller_->editCart([cart = &controller_->cart(), type] { return cart->setLoyalty(type, cart->voucher()); });
  const Cart::Edit chosen = co_await std::move(choosing);
  if (!alive || !host_) co_return;
  // A Held or WouldEndAttempt edit stops the flow here on the cart as it stands; any other kind
  // opens the payment page.
  if (chosen.kind == Cart::Edit::Kind::Held || chosen.kind == Cart::Edit::Kind::WouldEndAttempt) co_return;
  showPayment();
}

QCoro::Task<> CheckoutPages::chooseVoucher(std::optional<AppliedVoucher> voucher) {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<Cart::Edit> choosing = controller_->editCart(
      [cart = &controller_->cart(), voucher] { return cart->setLoyalty(cart->loyaltyType(), voucher); });
  const Cart::Edit chosen = co_await std::move(choosing);
  if (!alive) co_return;
  // Only a Held or WouldEndAttempt edit reaches the next line; any other kind leaves the page
  // showing the voucher that was chosen.
  if (chosen.kind != Cart::Edit::Kind::Held && chosen.kind != Cart::Edit::Kind::WouldEndAttempt) co_return;
  // `loyaltyPage_` holds a plain QWidget, and the cast gives null once the page has been closed.
  if (auto* page = qobject_cast<LoyaltyPage*>(loyaltyPage_.data())) page->showVoucher(controller_->cart().voucher());
}

void CheckoutPages::showPayment() {
  Navigator* nav = navigator();
  if (!nav) return;
  PaymentSubmission& submission = controller_->submission();
  const bool billMode = controller_->isBillMode();
  PaymentPage::Params p;
  p.total = controller_->totals().payableTotal;
  p.isProcessing = submission.isBusy();
  p.showOrderName = controller_->kitchenEnabled() && !billMode;
  // Bill mode looks for a Settlement attempt on the bill's id (0 when the bill has none);
  // otherwise it looks for a Sale attempt.
  const PaymentAttempt* open =
      billMode ? submission.uncertainAttempt(PaymentAction::Settlement, controller_->bill().id().value_or(0))
               : submission.uncertainAttempt(PaymentAction::Sale);
  if (open) {
    // With an attempt in doubt, the page repeats the payment sent before, with its total and
    // whether an order name was shown, instead of the cart's current figures.
    p.fixed = open->shown;
    p.total = open->shown.total;
    p.showOrderName = open->shown.orderName.has_value();
  }
  paymentPage_ = new PaymentPage(std::move(p));
  // Signal to signal: the flow that connected to `paymentConfirmed` receives the page's result.
  connect(paymentPage_, &PaymentPage::confirmed, this, &CheckoutPages::paymentConfirmed);
  connect(paymentPage_, &PaymentPage::abandonRequested, this, [this] { scope_.start(abandonAttempt()); });
  nav->pushRoute(paymentPage_);
}

QCoro::Task<> CheckoutPages::abandonAttempt() {
  const TaskScope::Token alive = scope_.token();
  // With no attempt open there is nothing to ask about.
  if (!controller_->submission().attempt()) co_return;
  QCoro::Task<bool> asked = AttemptPrompt::endOpenAttempt(navigator(), &controller_->submission());
  const bool ended = co_await std::move(asked);
  if (!alive || !ended) co_return;
  // Back on the cart page: the next "Bayar" walks the whole checkout afresh.
  if (paymentPage_) RouteHandle::of(paymentPage_).close();
}

void CheckoutPages::popToPos() {
  Navigator* nav = navigator();
  if (!nav) return;
  const RouteHandle base = nav->routeOf(host_);
  const QList<RouteHandle> routes = nav->routes();
  const qsizetype at = routes.indexOf(base);
  // A host on no route, or on one missing from the list, gets a single pop when the navigator
  // allows it.
  if (!base.isValid() || at < 0) {
    if (nav->canPop()) nav->pop();
    return;
  }
  // Closes from the top down to just above the host's route. For example, with routes [cashier,
  // loyalty, payment] and `at` = 0, index 2 closes, then index 1.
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
