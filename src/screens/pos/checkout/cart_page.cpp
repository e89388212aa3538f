/*
 * A page that hosts a CartPanel inside a centred card in a PageScaffold and turns the panel's
 * requests into cart edits through the PosController. Edits run as coroutines started in scope_
 * and pass through apply, which refuses while the cart is held, awaits controller->editCart and
 * reports a stock shortage only if the page still exists. The discount buttons first await a
 * DiscountDialog and then go through the same path. Width flows from resizeEvent to the panel, and
 * in bill mode the open bill's changed signal refreshes the sent lines.
 */
#include "screens/pos/checkout/cart_page.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/pos/cashier/open_bill_session.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/discount_dialog.h"
#include "theme/app_palette.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"

namespace {

// When no Navigator is found, the message is silently dropped.
void showError(QWidget* from, const QString& text) {
  if (Navigator* nav = Navigator::of(from)) nav->showSnackBar(text, SnackKind::Error);
}

}  // namespace

// For example, onHand 3 gives "Stok tidak mencukupi. Stok tersedia: 3".
QString CartPage::stockErrorText(qint64 onHand) {
  return QStringLiteral("Stok tidak mencukupi. Stok tersedia: ") + QString::number(onHand);
}

// controller is dereferenced here and for bill(), so it must be non-null at construction, even
// though apply and refuseWhileHeld check controller_ again.
CartPage::CartPage(PosController* controller, Params params, QWidget* parent)
    : QWidget(parent), controller_(controller), cart_(&controller->cart()), params_(std::move(params)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Keranjang"), true, this);
  outer->addWidget(scaffold_);
  CartPanel::Params p;
  p.cart = cart_;
  p.bill = &controller->bill();
  p.showGlobalDiscount = params_.showGlobalDiscount;
  p.showSecondary = params_.showSecondary;
  p.secondaryLabel = params_.secondaryLabel;
  p.sentItems = params_.sentItems;
  p.payWithoutLines = params_.payWithoutLines;
  p.billMode = params_.billMode;
  // Whoever changes the cart (this page, a round that reached the bill, the
  // end of a payment), the sheet follows its model.
  card_ = RoundedBox::card();
  card_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  card_->setMaximumWidth(kCardWidth);
  auto* cardLayout = new QVBoxLayout(card_);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  // The panel is built before the page has its final size, so availableWidth() may be 0 at this
  // point; resizeEvent passes the real width later.
  sheet_ = new CartPanel(std::move(p), availableWidth(), card_);
  cardLayout->addWidget(sheet_);
  // Each tap starts its own coroutine in scope_. Checkout and the secondary action are synchronous
  // and connect directly.
  connect(sheet_, &CartPanel::incrementRequested, this, [this](quint64 id) { scope_.start(handleIncrement(id)); });
  connect(sheet_, &CartPanel::decrementRequested, this, [this](quint64 id) { scope_.start(handleDecrement(id)); });
  connect(sheet_, &CartPanel::itemDiscountRequested, this, [this](quint64 id) { scope_.start(editItemDiscount(id)); });
  connect(sheet_, &CartPanel::globalDiscountRequested, this, [this] { scope_.start(editGlobalDiscount()); });
  connect(sheet_, &CartPanel::checkoutRequested, this, &CartPage::handleCheckout);
  connect(sheet_, &CartPanel::secondaryRequested, this, &CartPage::handleSecondary);

  // No page-wide scrolling: the card takes at most the page's height and its
  // lines scroll inside it, above the footer. Placed once it is whole, so the
  // layouts above it measure it with every line in it when the page is first
  // shown, not a pass later.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 16);
  // Centred between two stretches, up to its widest.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(card_, 100);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  scaffold_->setContent(content);

  if (params_.billMode) {
    const OpenBillSession* bill = &controller->bill();
    // The lines refresh only while the bill is active; once it is inactive, the shown sent lines
    // stay as they were.
    connect(bill, &OpenBillSession::changed, this, [this, bill] {
      if (bill->isActive()) setBillLines(bill->sentItems());
    });
  }
}

// The width is the page less 32 for the 16-pixel side margins, never below 0 and never above
// kCardWidth. A 500-pixel page gives 468 unless kCardWidth is smaller, and a 20-pixel page gives
// 0.
int CartPage::availableWidth() const { return std::min(kCardWidth, std::max(0, width() - 32)); }

// Worked out where the payment page's amount is, never again here.
CheckoutTotals CartPage::totals() const { return sheet_->totals(); }

void CartPage::setBillLines(QList<SaleItemResponse> sentItems) {
  // The value is copied into params_ before being moved into the sheet, because after the move
  // only the copy is valid.
  params_.sentItems = sentItems;
  sheet_->setSentItems(std::move(sentItems));
}

void CartPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sheet_->setAvailableWidth(availableWidth());
}

// Returns true after showing why. The controller's blockedText is preferred, and kBusyText is used
// when that text is empty or there is no controller.
bool CartPage::refuseWhileHeld() {
  if (!cart_->isHeld()) return false;
  const QString why = controller_ ? controller_->blockedText() : QString();
  showError(this, why.isEmpty() ? QString::fromUtf8(kBusyText) : why);
  return true;
}

// The hold is checked before the edit starts. AliveGuard is needed because the page can be
// destroyed while editCart is awaited. Only a NoStock result is reported here; other results show
// up through the panel, which follows the cart model.
QCoro::Task<> CartPage::apply(std::function<Cart::Edit()> change) {
  if (refuseWhileHeld() || !controller_) co_return;
  AliveGuard alive(this);
  QCoro::Task<Cart::Edit> editing = controller_->editCart(std::move(change));
  const Cart::Edit edit = co_await std::move(editing);
  if (!alive) co_return;
  if (edit.kind == Cart::Edit::Kind::NoStock) showError(this, stockErrorText(edit.onHand));
}

QCoro::Task<> CartPage::handleIncrement(quint64 lineId) {
  // The lambda captures the Cart pointer and the id and runs inside editCart, so it works on the
  // cart as it is when the controller applies it.
  QCoro::Task<> t = apply([cart = cart_, lineId] { return cart->increment(lineId); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::handleDecrement(quint64 lineId) {
  QCoro::Task<> t = apply([cart = cart_, lineId] { return cart->decrement(lineId); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::removeItemForTesting(quint64 lineId) {
  QCoro::Task<> t = apply([cart = cart_, lineId] { return cart->remove(lineId); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::handleItemDiscountChanged(quint64 lineId, DiscountType type, double value) {
  QCoro::Task<> t = apply([cart = cart_, lineId, type, value] { return cart->setLineDiscount(lineId, type, value); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::handleGlobalDiscountChanged(DiscountType type, double value) {
  QCoro::Task<> t = apply([cart = cart_, type, value] { return cart->setGlobalDiscount(type, value); });
  co_await std::move(t);
}

void CartPage::handleCheckout() {
  if (refuseWhileHeld()) return;
  emit checkoutRequested();
}

void CartPage::handleSecondary() {
  if (refuseWhileHeld()) return;
  emit secondaryRequested();
}

// The dialog is prefilled from the line's current discount. The hold is checked before it opens,
// and apply checks again after it closes, because a hold can begin while the dialog is open.
QCoro::Task<> CartPage::editItemDiscount(quint64 lineId) {
  AliveGuard alive(this);
  const CartItem* line = cart_->line(lineId);
  Navigator* nav = Navigator::of(this);
  if (!line || !nav || refuseWhileHeld()) co_return;
  auto* dialog =
      new DiscountDialog(QStringLiteral("Diskon Item"), line->displayName(), line->discountType, line->discountValue);
  // `line` is not used past this point: the cart may change while the dialog is open.
  QCoro::Task<std::optional<DiscountDialog::Choice>> shown =
      nav->showDialog<DiscountDialog::Choice>(dialog, DialogOptions{});
  const std::optional<DiscountDialog::Choice> choice = co_await std::move(shown);
  // A cancelled dialog (an empty optional) or a destroyed page ends the coroutine without any
  // edit.
  if (!alive || !choice) co_return;
  QCoro::Task<> change = handleItemDiscountChanged(lineId, choice->type, choice->value);
  co_await std::move(change);
}

QCoro::Task<> CartPage::editGlobalDiscount() {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || refuseWhileHeld()) co_return;
  // The whole-cart dialog has no subtitle and is prefilled from the cart's own discount type and
  // value.
  auto* dialog =
      new DiscountDialog(QStringLiteral("Diskon Keseluruhan"), QString(), cart_->discountType(), cart_->discountValue());
  QCoro::Task<std::optional<DiscountDialog::Choice>> shown =
      nav->showDialog<DiscountDialog::Choice>(dialog, DialogOptions{});
  const std::optional<DiscountDialog::Choice> choice = co_await std::move(shown);
  if (!alive || !choice) co_return;
  QCoro::Task<> change = handleGlobalDiscountChanged(choice->type, choice->value);
  co_await std::move(change);
}
