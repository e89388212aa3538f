/*
 * Builds the payment page: the total, a chip for each payment method, an optional order-name
 * field, the cash amount with its change, and the confirm button. All rules come from a
 * PaymentController built from Params, and the page redraws from it after every typed change,
 * method pick and method load. Confirming requires canPay, then passes through a large-cash dialog
 * when the controller asks for one, and ends in onConfirm with the controller's PaymentResult. A
 * fixed payment shows a retry note, holds its fields and adds a button that calls onAbandon.
 */
#include "screens/pos/checkout/payment_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/pos/checkout/attempt_prompt.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/confirm_dialog.h"
#include "widgets/field_icons.h"
#include "widgets/fixed_text.h"
#include "widgets/flow_layout.h"
#include "widgets/page_scaffold.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"

namespace {

// Maps a method's icon kind to an icon name. Cash and wallet share the same picture, and generic
// gets the point-of-sale icon.
QString iconName(PaymentMethod::Icon icon) {
  switch (icon) {
    case PaymentMethod::Icon::cash:
      return QStringLiteral("wallet");
    case PaymentMethod::Icon::qrCode:
      return QStringLiteral("receipt_long");
    case PaymentMethod::Icon::card:
      return QStringLiteral("badge");
    case PaymentMethod::Icon::wallet:
      return QStringLiteral("wallet");
    case PaymentMethod::Icon::bank:
      return QStringLiteral("business");
    case PaymentMethod::Icon::generic:
      break;
  }
  return QStringLiteral("point_of_sale");
}

}  // namespace

PaymentPage::PaymentPage(Params params, QWidget* parent)
    : QWidget(parent),
      _params(std::move(params)),
      _controller(new PaymentController({.total = _params.total,
                                         .isProcessing = _params.isProcessing,
                                         .showOrderName = _params.showOrderName,
                                         .fixed = _params.fixed},
                                        this)) {

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scaffold = new PageScaffold(QStringLiteral("Pembayaran"), true, this);
  outer->addWidget(scaffold);
  CenteredScrollArea* scroll = scaffold->scrollArea();
  scroll->setOuterMargins(16, 12, 16, 12);
  scroll->setMaxColumnWidth(640);

  RoundedBox* card = RoundedBox::card();
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(14);
  column->addWidget(AppText::label(QStringLiteral("Pembayaran"), 20, QFont::Bold, AppPalette::ink, card));
  // The retry note is shown only on a fixed payment.
  if (_params.fixed) {
    _retryNote = AppText::label(QString::fromUtf8(AttemptPrompt::kRetryText), 13.5, QFont::DemiBold, AppPalette::dangerDark, card);
    _retryNote->setObjectName(QStringLiteral("retryNote"));
    _retryNote->setWordWrap(true);
    column->addWidget(_retryNote);
  }

  auto* totalCard = new RoundedBox(AppPalette::primary, AppPalette::primary, 16, card);
  auto* totalColumn = new QVBoxLayout(totalCard);
  totalColumn->setContentsMargins(18, 16, 18, 16);
  totalColumn->setSpacing(4);
  totalColumn->addWidget(AppText::label(QStringLiteral("Total Pembayaran"), 13.5, QFont::Medium,
                                        AppPalette::withOpacity(AppPalette::white, 0.85), totalCard));
  QLabel* totalText = AppText::label(formatRupiah(_params.total), 28, QFont::ExtraBold, AppPalette::white, totalCard);
  totalText->setObjectName(QStringLiteral("paymentTotal"));
  totalColumn->addWidget(totalText);
  column->addWidget(totalCard);

  column->addWidget(AppText::label(QStringLiteral("Metode Pembayaran"), 14.5, QFont::DemiBold, AppPalette::ink, card));
  _chipBox = new QWidget(card);
  _chipLayout = new FlowLayout(_chipBox, 8);
  column->addWidget(_chipBox);

  if (_params.showOrderName) {
    column->addWidget(AppText::label(QStringLiteral("Nama Pesanan / No. Meja"), 14.5, QFont::DemiBold, AppPalette::ink, card));
    _orderField = new QLineEdit(card);
    _orderField->setPlaceholderText(QStringLiteral("mis. Meja 5 / Budi (opsional)"));
    _orderField->setAccessibleName(QStringLiteral("Nama Pesanan / No. Meja"));
    FieldIcons::addLeading(_orderField, AppIcons::icon(QStringLiteral("receipt_long"), AppPalette::muted, 20),
                           QStringLiteral("Nama Pesanan / No. Meja"));
    column->addWidget(_orderField);
    // On a fixed payment the order field is held at the attempt's order name, or left empty if the
    // attempt had none.
    if (_params.fixed) FixedText::hold(_orderField, _params.fixed->orderName.value_or(QString()));
  }

  _cashSection = new QWidget(card);
  auto* cash = new QVBoxLayout(_cashSection);
  cash->setContentsMargins(0, 0, 0, 0);
  cash->setSpacing(10);
  cash->addWidget(AppText::label(QStringLiteral("Jumlah Bayar"), 14.5, QFont::DemiBold, AppPalette::ink, _cashSection));
  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(8);
  amountRow->addWidget(AppText::label(QStringLiteral("Rp"), 16, QFont::Bold, AppPalette::muted, _cashSection));
  _amountField = new QLineEdit(_cashSection);
  _amountField->setAccessibleName(QStringLiteral("Jumlah Bayar"));
  // This is a digits hint for on-screen keyboards; whether the text can be read is decided by the
  // controller's refusal.
  _amountField->setInputMethodHints(Qt::ImhDigitsOnly);
  _amountField->setFont(AppTheme::font(18, QFont::Bold));
  // On a fixed payment the amount is held at the attempt's amount, as a whole number.
  if (_params.fixed) FixedText::hold(_amountField, _controller->amountText());
  // The field's text as it stands, not the signal's: a fixed field puts its
  // text back from inside the change, before this runs for the change itself.
  connect(_amountField, &QLineEdit::textChanged, this, [this] {
    _controller->setCashText(_amountField->text());
    _redraw();
  });
  connect(_amountField, &QLineEdit::returnPressed, this, [this] {
    // Enter confirms only when paying is allowed, the same check the button makes.
    if (_controller->canPay()) _handleConfirm();
  });
  amountRow->addWidget(_amountField, 1);
  cash->addLayout(amountRow);
  // The label, amount and colours in this box are set by _redraw, for change, for a shortage or
  // for input that cannot be read.
  _changeBox = new RoundedBox(AppPalette::successTint, AppPalette::successTint, 12, _cashSection);
  auto* changeRow = new QHBoxLayout(_changeBox);
  changeRow->setContentsMargins(14, 12, 14, 12);
  _changeLabel = AppText::label(QStringLiteral("Kembalian"), 14.5, QFont::DemiBold, AppPalette::successDark, _changeBox);
  _changeAmount = AppText::label(QString(), 17, QFont::Bold, AppPalette::successDark, _changeBox);
  _changeAmount->setObjectName(QStringLiteral("changeAmount"));
  changeRow->addWidget(_changeLabel);
  changeRow->addStretch(1);
  changeRow->addWidget(_changeAmount);
  cash->addWidget(_changeBox);
  column->addWidget(_cashSection);

  _confirm = new ProgressButton(QStringLiteral("Konfirmasi Pembayaran"), QStringLiteral("filled"), card);
  _confirm->setAccessibleName(QStringLiteral("Konfirmasi Pembayaran"));
  _confirm->setCursor(Qt::PointingHandCursor);
  connect(_confirm, &QPushButton::clicked, this, [this] {
    if (_controller->canPay()) _handleConfirm();
  });
  column->addWidget(_confirm);
  if (_params.fixed) {
    _abandon = new QPushButton(QString::fromUtf8(AttemptPrompt::kEndText), card);
    _abandon->setProperty("variant", QStringLiteral("text"));
    _abandon->setAccessibleName(QString::fromUtf8(AttemptPrompt::kEndText));
    _abandon->setCursor(Qt::PointingHandCursor);
    connect(_abandon, &QPushButton::clicked, this, [this] {
      if (_params.onAbandon) _params.onAbandon();
    });
    column->addWidget(_abandon);
  }

  scroll->column()->addWidget(card);
  scroll->column()->addStretch(1);

  // After loading, a selected cash method refills the amount with the total, and then the chips
  // and the state are redrawn.
  connect(_controller, &PaymentController::methodsLoaded, this, [this] {
    if (_controller->selectedMethod().isCash) _fillTotal();
    _rebuildChips();
    _redraw();
  });
  // The first draw shows cash preselected before the methods arrive. The load runs in _scope, and
  // its result is ignored if that scope has ended.
  _fillTotal();
  _rebuildChips();
  _redraw();
  _scope.start(_controller->loadMethods());
}

QPushButton* PaymentPage::confirmButton() const { return _confirm; }

void PaymentPage::_handleConfirm() {
  // Large cash is confirmed in a dialog first; any other amount is sent straight away.
  if (_controller->needsCashConfirmation()) {
    _scope.start(_confirmLargeCash());
    return;
  }
  _sendResult();
}

QCoro::Task<> PaymentPage::_confirmLargeCash() {
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  // Without a navigator no dialog can be shown, and nothing is sent.
  if (!nav) co_return;
  auto* dialog = new ConfirmDialog(QStringLiteral("Periksa Jumlah Bayar"),
                                   _controller->cashConfirmationText(),
                                   QStringLiteral("Ubah"), QStringLiteral("Ya, Benar"));
  dialog->setObjectName(QStringLiteral("largeCashDialog"));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(dialog);
  const std::optional<bool> yes = co_await std::move(asked);
  // The result is sent only on an explicit yes. Anything else, a dismissed dialog, a page that is
  // gone, or a state in which paying is no longer allowed, ends here without sending.
  if (!alive || !yes.value_or(false) || !_controller->canPay()) co_return;
  _sendResult();
}

void PaymentPage::_sendResult() {
  // The order name is passed only when the field exists. The controller also drops it unless
  // showOrderName is set.
  PaymentResult result = _controller->result(_orderField ? _orderField->text() : QString());
  if (_params.onConfirm) _params.onConfirm(std::move(result));
}

void PaymentPage::selectMethod(const QString& code) {
  if (_controller->isFixed()) return;
  // Picking cash, even when it is already chosen, refills the amount with the total. A failed pick
  // still redraws.
  if (_controller->selectMethod(code) && _controller->selectedMethod().isCash) _fillTotal();
  _rebuildChips();
  _redraw();
}

void PaymentPage::_fillTotal() { _amountField->setText(_controller->amountText()); }

void PaymentPage::_rebuildChips() {
  // Old chips are deleted later because one of them can be the chip whose clicked signal led to
  // this rebuild.
  for (QPushButton* chip : _chips) chip->deleteLater();
  _chips.clear();
  while (QLayoutItem* item = _chipLayout->takeAt(0)) delete item;
  for (const auto& method : _controller->methods()) {
    const bool chosen = method.code == _controller->selectedMethod().code;
    auto* chip = new QPushButton(method.name, _chipBox);
    chip->setCheckable(true);
    chip->setChecked(chosen);
    // On a payment in doubt only its own method is offered, and fixed.
    if (_controller->isFixed()) {
      chip->setEnabled(chosen);
      if (!chosen) chip->hide();
    }
    chip->setCursor(Qt::PointingHandCursor);
    chip->setAccessibleName(method.name);
    chip->setIcon(AppIcons::icon(iconName(method.icon()), chosen ? AppPalette::white : AppPalette::inkSoft, 18));
    chip->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                       " min-height: 0; padding: 10px 16px; font-size: 14px; font-weight: 600; }")
            .arg(AppPalette::css(chosen ? AppPalette::primary : AppPalette::white),
                 AppPalette::css(chosen ? AppPalette::white : AppPalette::inkSoft),
                 AppPalette::css(chosen ? AppPalette::primary : AppPalette::border)));
    // The code is copied so that the lambda does not refer to the loop's element.
    const QString code = method.code;
    connect(chip, &QPushButton::clicked, this, [this, code] { selectMethod(code); });
    _chipLayout->addWidget(chip);
    _chips.append(chip);
  }
  // The flow layout's height can change with the number of chips, so the box asks for a new
  // geometry.
  _chipBox->updateGeometry();
}

void PaymentPage::_redraw() {
  _cashSection->setVisible(_controller->selectedMethod().isCash);
  const double change = _controller->change();
  const QString refusal = _controller->refusal();
  // Enough means the typed cash can be read and the change is not negative.
  const bool enough = change >= 0 && refusal.isEmpty();
  // The label shows the refusal text when the input cannot be read, otherwise "Kembalian", or
  // "Kurang Bayar" when the change is negative. The amount shows the size of the change without
  // its sign.
  _changeLabel->setText(!refusal.isEmpty() ? refusal : enough ? QStringLiteral("Kembalian") : QStringLiteral("Kurang Bayar"));
  _changeAmount->setText(refusal.isEmpty() ? formatRupiah(std::abs(change)) : QString());
  const QColor ink = enough ? AppPalette::successDark : AppPalette::dangerDark;
  AppText::setColour(_changeLabel, ink);
  AppText::setColour(_changeAmount, ink);
  _changeBox->setColours(enough ? AppPalette::successTint : AppPalette::dangerTint,
                         enough ? AppPalette::successTint : AppPalette::dangerTint);
  _confirm->setBusy(_params.isProcessing);
  // Enabled follows canPay, and the click handlers check canPay again before confirming.
  _confirm->setEnabled(_controller->canPay());
}
