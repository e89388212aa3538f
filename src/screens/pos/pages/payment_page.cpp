/*
 * Builds the payment page's widgets and wires them to a PaymentController made from the same
 * params. The fields, chips and buttons feed the controller, and each change ends in redraw, which
 * reads everything back from it. The constructor lays out the page, fills the cash field with the
 * amount, draws chips from the initial cash-only list, then starts loadMethods; its methodsLoaded
 * signal rebuilds the chips. Confirming goes through handleConfirm, which may first ask about a
 * large cash amount in a dialog before emitting confirmed. On a fixed payment the fields are held
 * to the attempt's values, and only its chip is shown.
 */
#include "screens/pos/pages/payment_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/pos/pages/attempt_prompt.h"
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

// Maps each method icon to an icon name. Cash and wallet share one icon, and generic, like any
// value not listed, falls through to point_of_sale.
QString iconName(PaymentMethod::Icon icon) {
  switch (icon) {
    case PaymentMethod::Icon::cash: return QStringLiteral("wallet");
    case PaymentMethod::Icon::qrCode: return QStringLiteral("receipt_long");
    case PaymentMethod::Icon::card: return QStringLiteral("badge");
    case PaymentMethod::Icon::wallet: return QStringLiteral("wallet");
    case PaymentMethod::Icon::bank: return QStringLiteral("business");
    case PaymentMethod::Icon::generic: break;
  }
  return QStringLiteral("point_of_sale");
}

}  // namespace

// The controller is parented to the page, so it lives as long as the page. params_ is declared
// before controller_ and is therefore already moved in when the controller reads from it here.
PaymentPage::PaymentPage(Params params, QWidget* parent)
    : QWidget(parent),
      params_(std::move(params)),
      controller_(new PaymentController({.total = params_.total,
                                         .isProcessing = params_.isProcessing,
                                         .showOrderName = params_.showOrderName,
                                         .fixed = params_.fixed},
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
  // The retry note and the abandon button are built only on a fixed payment; their getters return
  // null otherwise.
  if (params_.fixed) {
    retryNote_ = AppText::label(QString::fromUtf8(AttemptPrompt::kRetryText), 13.5, QFont::DemiBold,
                                AppPalette::dangerDark, card);
    retryNote_->setObjectName(QStringLiteral("retryNote"));
    retryNote_->setWordWrap(true);
    column->addWidget(retryNote_);
  }

  auto* totalCard = new RoundedBox(AppPalette::primary, AppPalette::primary, 16, card);
  auto* totalColumn = new QVBoxLayout(totalCard);
  totalColumn->setContentsMargins(18, 16, 18, 16);
  totalColumn->setSpacing(4);
  totalColumn->addWidget(AppText::label(QStringLiteral("Total Pembayaran"), 13.5, QFont::Medium,
                                        AppPalette::withOpacity(AppPalette::white, 0.85), totalCard));
  QLabel* totalText = AppText::label(formatRupiah(params_.total), 28, QFont::ExtraBold, AppPalette::white, totalCard);
  totalText->setObjectName(QStringLiteral("paymentTotal"));
  totalColumn->addWidget(totalText);
  column->addWidget(totalCard);

  column->addWidget(AppText::label(QStringLiteral("Metode Pembayaran"), 14.5, QFont::DemiBold, AppPalette::ink, card));
  chipBox_ = new QWidget(card);
  chipLayout_ = new FlowLayout(chipBox_, 8);
  column->addWidget(chipBox_);

  if (params_.showOrderName) {
    column->addWidget(
        AppText::label(QStringLiteral("Nama Pesanan / No. Meja"), 14.5, QFont::DemiBold, AppPalette::ink, card));
    orderField_ = new QLineEdit(card);
    orderField_->setPlaceholderText(QStringLiteral("mis. Meja 5 / Budi (opsional)"));
    orderField_->setAccessibleName(QStringLiteral("Nama Pesanan / No. Meja"));
    FieldIcons::addLeading(orderField_, AppIcons::icon(QStringLiteral("receipt_long"), AppPalette::muted, 20),
                           QStringLiteral("Nama Pesanan / No. Meja"));
    column->addWidget(orderField_);
    // The held order name is the attempt's own, or empty when the attempt had none.
    if (params_.fixed) FixedText::hold(orderField_, params_.fixed->orderName.value_or(QString()));
  }

  cashSection_ = new QWidget(card);
  auto* cash = new QVBoxLayout(cashSection_);
  cash->setContentsMargins(0, 0, 0, 0);
  cash->setSpacing(10);
  cash->addWidget(AppText::label(QStringLiteral("Jumlah Bayar"), 14.5, QFont::DemiBold, AppPalette::ink, cashSection_));
  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(8);
  amountRow->addWidget(AppText::label(QStringLiteral("Rp"), 16, QFont::Bold, AppPalette::muted, cashSection_));
  amountField_ = new QLineEdit(cashSection_);
  amountField_->setAccessibleName(QStringLiteral("Jumlah Bayar"));
  amountField_->setInputMethodHints(Qt::ImhDigitsOnly);
  amountField_->setFont(AppTheme::font(18, QFont::Bold));
  // On a fixed payment the cash field is held at the attempt's amount in whole rupiah; amountPaid
  // returns that fixed amount whatever the field shows.
  if (params_.fixed) FixedText::hold(amountField_, controller_->amountText());
  // The field's text as it stands, not the signal's: a fixed field puts its
  // text back from inside the change, before this runs for the change itself.
  connect(amountField_, &QLineEdit::textChanged, this, [this] {
    controller_->setCashText(amountField_->text());
    // Every edit redraws the change line and the confirm button's enabled state.
    redraw();
  });
  connect(amountField_, &QLineEdit::returnPressed, this, [this] {
    // Enter confirms only when the button would be enabled, using the same test as a click.
    if (controller_->canPay()) handleConfirm();
  });
  amountRow->addWidget(amountField_, 1);
  cash->addLayout(amountRow);
  changeBox_ = new RoundedBox(AppPalette::successTint, AppPalette::successTint, 12, cashSection_);
  auto* changeRow = new QHBoxLayout(changeBox_);
  changeRow->setContentsMargins(14, 12, 14, 12);
  changeLabel_ = AppText::label(QStringLiteral("Kembalian"), 14.5, QFont::DemiBold, AppPalette::successDark, changeBox_);
  changeAmount_ = AppText::label(QString(), 17, QFont::Bold, AppPalette::successDark, changeBox_);
  changeAmount_->setObjectName(QStringLiteral("changeAmount"));
  changeRow->addWidget(changeLabel_);
  changeRow->addStretch(1);
  changeRow->addWidget(changeAmount_);
  cash->addWidget(changeBox_);
  column->addWidget(cashSection_);

  confirm_ = new ProgressButton(QStringLiteral("Konfirmasi Pembayaran"), QStringLiteral("filled"), card);
  confirm_->setAccessibleName(QStringLiteral("Konfirmasi Pembayaran"));
  confirm_->setCursor(Qt::PointingHandCursor);
  connect(confirm_, &QPushButton::clicked, this, [this] {
    if (controller_->canPay()) handleConfirm();
  });
  column->addWidget(confirm_);
  if (params_.fixed) {
    abandon_ = new QPushButton(QString::fromUtf8(AttemptPrompt::kEndText), card);
    abandon_->setProperty("variant", QStringLiteral("text"));
    abandon_->setAccessibleName(QString::fromUtf8(AttemptPrompt::kEndText));
    abandon_->setCursor(Qt::PointingHandCursor);
    connect(abandon_, &QPushButton::clicked, this, &PaymentPage::abandonRequested);
    column->addWidget(abandon_);
  }

  scroll->column()->addWidget(card);
  scroll->column()->addStretch(1);

  // After loading, the cash field is refilled with the amount when the new choice is cash,
  // replacing anything typed while loading was still going on.
  connect(controller_, &PaymentController::methodsLoaded, this, [this] {
    if (controller_->selectedMethod().isCash) fillTotal();
    rebuildChips();
    redraw();
  });
  // Setting the text fires textChanged, so the controller starts with the full amount and the
  // first drawn change is zero rather than a shortfall for an empty field.
  fillTotal();
  rebuildChips();
  redraw();
  // Started last, once every widget the methodsLoaded handler touches exists.
  scope_.start(controller_->loadMethods());
}

QPushButton* PaymentPage::confirmButton() const { return confirm_; }

void PaymentPage::handleConfirm() {
  // Large cash goes through the asynchronous dialog. handleConfirm returns at once, and the result
  // is sent later, or not at all.
  if (controller_->needsCashConfirmation()) {
    scope_.start(confirmLargeCash());
    return;
  }
  sendResult();
}

QCoro::Task<> PaymentPage::confirmLargeCash() {
  // Guards against the page being destroyed while the dialog is open.
  AliveGuard alive(this);
  Navigator* nav = Navigator::of(this);
  // Without a navigator no dialog can be shown, and nothing is sent.
  if (!nav) co_return;
  auto* dialog = new ConfirmDialog(QStringLiteral("Periksa Jumlah Bayar"), controller_->cashConfirmationText(),
                                   QStringLiteral("Ubah"), QStringLiteral("Ya, Benar"));
  dialog->setObjectName(QStringLiteral("largeCashDialog"));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(dialog);
  const std::optional<bool> yes = co_await std::move(asked);
  // Only a true answer sends. A dialog closed without an answer gives no value and counts as no.
  // canPay is checked again because the amount or the processing state may have changed while the
  // dialog was open.
  if (!alive || !yes.value_or(false) || !controller_->canPay()) co_return;
  sendResult();
}

void PaymentPage::sendResult() {
  // Without an order field the controller gets an empty name, which it uses only when
  // showOrderName is set.
  PaymentResult result = controller_->result(orderField_ ? orderField_->text() : QString());
  emit confirmed(std::move(result));
}

void PaymentPage::selectMethod(const QString& code) {
  // Chips on a fixed payment are disabled, and a direct call is ignored here as well.
  if (controller_->isFixed()) return;
  // Choosing a cash method, even the one already chosen, resets the field to the amount. An
  // unknown code changes nothing, but the chips are still rebuilt.
  if (controller_->selectMethod(code) && controller_->selectedMethod().isCash) fillTotal();
  rebuildChips();
  redraw();
}

void PaymentPage::fillTotal() { amountField_->setText(controller_->amountText()); }

void PaymentPage::rebuildChips() {
  // A chip chosen from the keyboard keeps the focus in its new self.
  QString focusedName;
  // The focused chip is remembered by its accessible name, which is the method's name, because the
  // widgets are about to be replaced. When two methods share a name, the last matching chip below
  // gets the focus.
  for (QPushButton* chip : chips_)
    if (chip == chip->window()->focusWidget()) focusedName = chip->accessibleName();
  // deleteLater rather than delete, because a chip's own clicked handler may be the caller of this
  // rebuild.
  for (QPushButton* chip : chips_) chip->deleteLater();
  chips_.clear();
  while (QLayoutItem* item = chipLayout_->takeAt(0)) delete item;
  for (const auto& method : controller_->methods()) {
    const bool chosen = method.code == controller_->selectedMethod().code;
    auto* chip = new QPushButton(method.name, chipBox_);
    chip->setCheckable(true);
    chip->setChecked(chosen);
    // On a payment in doubt only its own method is offered, and fixed.
    if (controller_->isFixed()) {
      // A hidden, disabled chip cannot be clicked or reached with Tab.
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
    // The code is copied into the lambda, so the chip does not point into the method list that
    // loadMethods replaces.
    const QString code = method.code;
    connect(chip, &QPushButton::clicked, this, [this, code] { selectMethod(code); });
    chipLayout_->addWidget(chip);
    chips_.append(chip);
  }
  // The flow layout's height depends on how many chips it holds, so the box asks to be measured
  // again.
  chipBox_->updateGeometry();
  // The chips are made after the fields and the button below them; Tab meets
  // them where they stand, above the amount.
  QList<QWidget*> below;
  // The order field and the abandon button may be null and are left out of the chain.
  for (QWidget* w : {static_cast<QWidget*>(orderField_), static_cast<QWidget*>(amountField_),
                     static_cast<QWidget*>(confirm_), static_cast<QWidget*>(abandon_)})
    if (w) below.append(w);
  QList<QWidget*> chain(chips_.begin(), chips_.end());
  chain += below;
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  for (QPushButton* chip : chips_)
    if (!focusedName.isEmpty() && chip->accessibleName() == focusedName) chip->setFocus(Qt::OtherFocusReason);
}

void PaymentPage::redraw() {
  // The cash section is hidden for non-cash methods, but the labels under it are still updated.
  cashSection_->setVisible(controller_->selectedMethod().isCash);
  const double change = controller_->change();
  const QString refusal = controller_->refusal();
  // A shortfall, for example a total of 50000 with 45000 typed, gives a change of -5000. It is
  // labelled "Kurang Bayar", and its absolute value is shown in the danger colours.
  const bool enough = change >= 0 && refusal.isEmpty();
  changeLabel_->setText(!refusal.isEmpty() ? refusal
                        : enough           ? QStringLiteral("Kembalian")
                                           : QStringLiteral("Kurang Bayar"));
  // A refusal replaces the label text, blanks the amount and uses the danger colours, since enough
  // is false.
  changeAmount_->setText(refusal.isEmpty() ? formatRupiah(std::abs(change)) : QString());
  const QColor ink = enough ? AppPalette::successDark : AppPalette::dangerDark;
  AppText::setColour(changeLabel_, ink);
  AppText::setColour(changeAmount_, ink);
  changeBox_->setColours(enough ? AppPalette::successTint : AppPalette::dangerTint,
                         enough ? AppPalette::successTint : AppPalette::dangerTint);
  // The busy state comes from the params the page was built with.
  confirm_->setBusy(params_.isProcessing);
  confirm_->setEnabled(controller_->canPay());
}
