#include "screens/pos/checkout/cart_page.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/discount_dialog.h"
#include "theme/app_palette.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"

namespace {

void showError(QWidget* from, const QString& text) {
  if (Navigator* nav = Navigator::of(from)) nav->showSnackBar(text, SnackKind::Error);
}

}  // namespace

QString CartPage::stockErrorText(qint64 onHand) {
  return QStringLiteral("Stok tidak mencukupi. Stok tersedia: ") + QString::number(onHand);
}

CartPage::CartPage(Params params, QWidget* parent) : QWidget(parent), _params(std::move(params)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  _scaffold = new PageScaffold(QStringLiteral("Keranjang"), true, this);
  outer->addWidget(_scaffold);
  CenteredScrollArea* scroll = _scaffold->scrollArea();
  scroll->setOuterMargins(16, 12, 16, 16);
  scroll->setMaxColumnWidth(860);
  _card = RoundedBox::card();
  auto* cardLayout = new QVBoxLayout(_card);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  scroll->column()->addWidget(_card);
  scroll->column()->addStretch(1);
  CartPanel::Params p;
  p.cart = _params.cart;
  p.totals = [this] { return totals(); };
  p.showGlobalDiscount = _params.showGlobalDiscount;
  p.showSecondary = _params.showSecondary;
  p.secondaryLabel = _params.secondaryLabel;
  p.sentItems = _params.sentItems;
  p.payWithoutLines = _params.payWithoutLines;
  p.onIncrement = [this](quint64 id) { _scope.start(_handleIncrement(id)); };
  p.onDecrement = [this](quint64 id) { _scope.start(_handleDecrement(id)); };
  p.onItemDiscount = [this](quint64 id) { _scope.start(_editItemDiscount(id)); };
  p.onGlobalDiscount = [this] { _scope.start(_editGlobalDiscount()); };
  p.onCheckout = [this] { _handleCheckout(); };
  p.onSecondaryAction = [this] { _handleSecondary(); };
  // Whoever changes the cart (this page, a round that reached the bill, the
  // end of a payment), the sheet follows its model.
  _sheet = new CartPanel(std::move(p), availableWidth(), _card);
  cardLayout->addWidget(_sheet);
}

int CartPage::availableWidth() const { return std::min(860, std::max(0, width() - 32)); }

CheckoutTotals CartPage::totals() const {
  CheckoutTotals::Choices choices;
  choices.discountType = _params.cart->discountType();
  choices.discountValue = _params.cart->discountValue();
  choices.billMode = _params.billMode || !_params.showGlobalDiscount;
  choices.billTotal = _params.billTotal;
  return CheckoutTotals::of(_params.cart->lines(), choices);
}

void CartPage::setBillLines(QList<SaleItemResponse> sentItems, double billTotal) {
  _params.sentItems = sentItems;
  _params.billTotal = billTotal;
  _sheet->setSentItems(std::move(sentItems));
}

void CartPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _sheet->setAvailableWidth(availableWidth());
}

bool CartPage::_refuseWhileHeld() {
  if (!_params.cart->isHeld()) return false;
  const QString why = _params.heldText ? _params.heldText() : QString();
  showError(this, why.isEmpty() ? QString::fromUtf8(kBusyText) : why);
  return true;
}

QCoro::Task<> CartPage::_apply(std::function<Cart::Edit()> change) {
  if (_refuseWhileHeld() || !_params.edit) co_return;
  AliveGuard alive(this);
  QCoro::Task<Cart::Edit> editing = _params.edit(std::move(change));
  const Cart::Edit edit = co_await std::move(editing);
  if (!alive) co_return;
  if (edit.kind == Cart::Edit::Kind::NoStock) showError(this, stockErrorText(edit.onHand));
}

QCoro::Task<> CartPage::_handleIncrement(quint64 lineId) {
  QCoro::Task<> t = _apply([cart = _params.cart, lineId] { return cart->increment(lineId); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::_handleDecrement(quint64 lineId) {
  QCoro::Task<> t = _apply([cart = _params.cart, lineId] { return cart->decrement(lineId); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::_removeItem(quint64 lineId) {
  QCoro::Task<> t = _apply([cart = _params.cart, lineId] { return cart->remove(lineId); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::_handleItemDiscountChanged(quint64 lineId, DiscountType type, double value) {
  QCoro::Task<> t =
      _apply([cart = _params.cart, lineId, type, value] { return cart->setLineDiscount(lineId, type, value); });
  co_await std::move(t);
}

QCoro::Task<> CartPage::_handleGlobalDiscountChanged(DiscountType type, double value) {
  QCoro::Task<> t = _apply([cart = _params.cart, type, value] { return cart->setGlobalDiscount(type, value); });
  co_await std::move(t);
}

void CartPage::_handleCheckout() {
  if (_refuseWhileHeld()) return;
  if (_params.onCheckout) _params.onCheckout();
}

void CartPage::_handleSecondary() {
  if (_refuseWhileHeld()) return;
  if (_params.onSecondaryAction) _params.onSecondaryAction();
}

QCoro::Task<> CartPage::_editItemDiscount(quint64 lineId) {
  AliveGuard alive(this);
  const CartItem* line = _params.cart->line(lineId);
  Navigator* nav = Navigator::of(this);
  if (!line || !nav || _refuseWhileHeld()) co_return;
  auto* dialog = new DiscountDialog(QStringLiteral("Diskon Item"), line->displayName(), line->discountType, line->discountValue);
  // `line` is not used past this point: the cart may change while the dialog is open.
  QCoro::Task<std::optional<DiscountDialog::Choice>> shown = nav->showDialog<DiscountDialog::Choice>(dialog, DialogOptions{});
  const std::optional<DiscountDialog::Choice> choice = co_await std::move(shown);
  if (!alive || !choice) co_return;
  QCoro::Task<> change = _handleItemDiscountChanged(lineId, choice->type, choice->value);
  co_await std::move(change);
}

QCoro::Task<> CartPage::_editGlobalDiscount() {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || _refuseWhileHeld()) co_return;
  auto* dialog = new DiscountDialog(QStringLiteral("Diskon Keseluruhan"), QString(), _params.cart->discountType(),
                                    _params.cart->discountValue());
  QCoro::Task<std::optional<DiscountDialog::Choice>> shown = nav->showDialog<DiscountDialog::Choice>(dialog, DialogOptions{});
  const std::optional<DiscountDialog::Choice> choice = co_await std::move(shown);
  if (!alive || !choice) co_return;
  QCoro::Task<> change = _handleGlobalDiscountChanged(choice->type, choice->value);
  co_await std::move(change);
}
