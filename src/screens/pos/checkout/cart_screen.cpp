/*
 * Shows the cart as a titled page that rebuilds its whole `CartBottomSheet` on every change. Edits
 * arrive through the sheet's callbacks and go through `CartEdits` onto the item list the params
 * point to; the whole-cart discount is kept here. Each edit first asks the optional `isBusy`
 * callback and refuses with a snackbar while busy, then reports to the owner's callbacks and calls
 * `refresh`. Discount dialogs run as coroutines started in `_scope`.
 */
#include "screens/pos/checkout/cart_screen.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/pos/checkout/cart_bottom_sheet.h"
#include "screens/pos/checkout/discount_dialog.h"
#include "theme/app_palette.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"

namespace {

void showError(QWidget* from, const QString& text) {
  // Without a navigator above the widget, the error is dropped silently.
  if (Navigator* nav = Navigator::of(from)) nav->showSnackBar(text, SnackKind::Error);
}

}  // namespace

QString CartScreen::stockErrorText(qint64 onHand) {
  return QStringLiteral("Stok tidak mencukupi. Stok tersedia: ") + QString::number(onHand);
}

CartScreen::CartScreen(Params params, QWidget* parent)
    : QWidget(parent),
      _params(std::move(params)),
      _globalDiscountType(_params.globalDiscountType),
      _globalDiscountValue(_params.globalDiscountValue) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  _scaffold = new PageScaffold(QStringLiteral("Keranjang"), true, this);
  outer->addWidget(_scaffold);
  CenteredScrollArea* scroll = _scaffold->scrollArea();
  scroll->setOuterMargins(16, 12, 16, 16);
  // Matches the 860 cap on the sheet's width in `refresh`.
  scroll->setMaxColumnWidth(860);
  _card = RoundedBox::card();
  auto* cardLayout = new QVBoxLayout(_card);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  scroll->column()->addWidget(_card);
  scroll->column()->addStretch(1);
  refresh();
}

CheckoutTotals CartScreen::totals() const {
  CheckoutTotals::Choices choices;
  choices.discountType = _globalDiscountType;
  choices.discountValue = _globalDiscountValue;
  choices.billMode = _params.billMode || !_params.showGlobalDiscount;
  choices.billTotal = _params.billTotal;
  return CheckoutTotals::of(*_params.cartItems, choices);
}

void CartScreen::refresh() {
  CenteredScrollArea* scroll = _scaffold->scrollArea();
  // The old sheet's scroll position is saved and restored, so a rebuild leaves the view where it
  // was.
  const int keep = scroll->verticalScrollBar()->value();
  if (_sheet) {
    // Refresh often runs inside one of the old sheet's own callbacks, so the old sheet is hidden
    // now and deleted later rather than destroyed mid-call.
    _sheet->hide();
    _sheet->deleteLater();
  }
  CartBottomSheet::Params p;
  p.cartItems = _params.cartItems;
  p.totals = totals();
  p.showGlobalDiscount = _params.showGlobalDiscount;
  p.globalDiscountType = _globalDiscountType;
  p.globalDiscountValue = _globalDiscountValue;
  p.showSecondary = _params.showSecondary;
  p.secondaryLabel = _params.secondaryLabel;
  p.sentItems = _params.sentItems;
  p.payWithoutLines = _params.payWithoutLines;
  p.onIncrement = [this](quint64 id) { _handleIncrement(id); };
  p.onDecrement = [this](quint64 id) { _handleDecrement(id); };
  p.onItemDiscount = [this](quint64 id) { _scope.start(_editItemDiscount(id)); };
  p.onGlobalDiscount = [this] { _scope.start(_editGlobalDiscount()); };
  p.onCheckout = [this] { _handleCheckout(); };
  p.onSecondaryAction = [this] { _handleSecondary(); };
  _builtForWidth = width();
  // The sheet is told the page width less the 16 margins on each side, clamped to 0..860; a
  // 500-wide page gives 468.
  _sheet = new CartBottomSheet(std::move(p), std::min(860, std::max(0, width() - 32)), _card);
  _card->layout()->addWidget(_sheet);
  scroll->verticalScrollBar()->setValue(keep);
}

void CartScreen::setBillLines(QList<SaleItemResponse> sentItems, double billTotal) {
  _params.sentItems = std::move(sentItems);
  _params.billTotal = billTotal;
  refresh();
}

void CartScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The line cards change between compact and wide at 560.
  const bool wasCompact = std::min(860, _builtForWidth - 32) < 560;
  const bool isCompact = std::min(860, width() - 32) < 560;
  if (wasCompact != isCompact) refresh();
}

bool CartScreen::_refuseWhileBusy() {
  // With no `isBusy` callback, nothing is ever refused.
  if (!_params.isBusy || !_params.isBusy()) return false;
  showError(this, QString::fromUtf8(kBusyText));
  return true;
}

void CartScreen::_changed() {
  // The owner hears of the change before the sheet is rebuilt from the edited list.
  if (_params.onCartChanged) _params.onCartChanged();
  refresh();
}

void CartScreen::_handleIncrement(quint64 lineId) {
  if (_refuseWhileBusy()) return;
  const CartEdits::Increment result =
      CartEdits::increment(*_params.cartItems, lineId, _params.enforceStock, _params.getStockQty);
  // A stock refusal carries the quantity on hand for the message; an unchanged result skips the
  // rebuild.
  if (result.refusedStock) {
    showError(this, stockErrorText(*result.refusedStock));
    return;
  }
  if (result.changed) _changed();
}

void CartScreen::_handleDecrement(quint64 lineId) {
  if (_refuseWhileBusy()) return;
  if (CartEdits::decrement(*_params.cartItems, lineId)) _changed();
}

void CartScreen::_removeItem(quint64 lineId) {
  if (_refuseWhileBusy()) return;
  if (CartEdits::remove(*_params.cartItems, lineId)) _changed();
}

void CartScreen::_handleItemDiscountChanged(quint64 lineId, DiscountType type, double value) {
  if (_refuseWhileBusy()) return;
  // An edit that changes nothing neither notifies the owner nor refreshes.
  if (!CartEdits::setDiscount(*_params.cartItems, lineId, type, value)) return;
  if (_params.onItemDiscountChanged) _params.onItemDiscountChanged(lineId, type, value);
  _changed();
}

void CartScreen::_handleGlobalDiscountChanged(DiscountType type, double value) {
  if (_refuseWhileBusy()) return;
  _globalDiscountType = type;
  _globalDiscountValue = value;
  if (_params.onGlobalDiscountChanged) _params.onGlobalDiscountChanged(type, value);
  _changed();
}

void CartScreen::_handleCheckout() {
  if (_refuseWhileBusy()) return;
  if (_params.onCheckout) _params.onCheckout();
}

void CartScreen::_handleSecondary() {
  if (_refuseWhileBusy()) return;
  if (_params.onSecondaryAction) _params.onSecondaryAction();
}

QCoro::Task<> CartScreen::_editItemDiscount(quint64 lineId) {
  AliveGuard alive(this);
  const CartItem* line = nullptr;
  // The last line with a matching id wins; a missing line, a missing navigator or a busy state
  // opens no dialog.
  for (const auto& l : *_params.cartItems)
    if (l.lineId == lineId) line = &l;
  Navigator* nav = Navigator::of(this);
  if (!line || !nav || _refuseWhileBusy()) co_return;
  auto* dialog = new DiscountDialog(QStringLiteral("Diskon Item"), line->displayName(), line->discountType, line->discountValue);
  // `line` is not used past this point: the cart may change while the dialog is open.
  QCoro::Task<std::optional<DiscountDialog::Choice>> shown = nav->showDialog<DiscountDialog::Choice>(dialog, DialogOptions{});
  const std::optional<DiscountDialog::Choice> choice = co_await std::move(shown);
  // The screen may be destroyed while the dialog is open, and a null choice means the dialog was
  // dismissed. The edit path then checks busy again and whether the line still exists.
  if (!alive || !choice) co_return;
  _handleItemDiscountChanged(lineId, choice->type, choice->value);
}

QCoro::Task<> CartScreen::_editGlobalDiscount() {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  // The dialog opens with the current whole-cart discount; after it closes, the same alive, choice
  // and busy checks apply.
  if (!nav || _refuseWhileBusy()) co_return;
  auto* dialog = new DiscountDialog(QStringLiteral("Diskon Keseluruhan"), QString(), _globalDiscountType, _globalDiscountValue);
  QCoro::Task<std::optional<DiscountDialog::Choice>> shown = nav->showDialog<DiscountDialog::Choice>(dialog, DialogOptions{});
  const std::optional<DiscountDialog::Choice> choice = co_await std::move(shown);
  if (!alive || !choice) co_return;
  _handleGlobalDiscountChanged(choice->type, choice->value);
}
