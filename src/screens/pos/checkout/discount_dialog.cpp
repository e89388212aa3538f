/*
 * Shows a dialog that picks a discount type, nominal or percent, and a value. Saving closes the
 * route with Choice{type, value}, "Hapus" closes it with a zero nominal discount, and "Batal"
 * closes it with nothing. type_ is the dialog's only state, and redraw mirrors it in the chips and
 * in the "Rp"/"%" marks beside the field.
 */
#include "screens/pos/checkout/discount_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "models/money_input.h"
#include "models/percent_input.h"
#include "navigation/navigator.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"

std::optional<double> DiscountDialog::readValue(DiscountType type, const QString& text) {
  // Percent never fails: unparseable text reads as 0.0. Only a nominal value can be refused, when
  // MoneyInput gives no value.
  if (type == DiscountType::percent) return PercentInput::parse(text).value_or(0.0);
  return MoneyInput::readField(MoneyInput::Field::nominalDiscount, text).value;
}

DiscountDialog::DiscountDialog(const QString& title, const QString& subtitle, DiscountType type, double value,
                               QWidget* parent)
    : QWidget(parent), type_(type) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  column->addWidget(AppText::label(title, 19, QFont::Bold, AppPalette::ink, this));
  if (!subtitle.isEmpty()) {
    QLabel* sub = AppText::paragraph(subtitle, 13.5, AppPalette::muted, 1.35, Qt::AlignLeft, this);
    column->addWidget(sub);
  }
  column->addSpacing(4);
  column->addWidget(AppText::label(QStringLiteral("Tipe Diskon"), 14, QFont::DemiBold, AppPalette::inkSoft, this));
  auto* kinds = new QHBoxLayout;
  kinds->setSpacing(8);
  nominal_ = new QPushButton(QStringLiteral("Nominal (Rp)"), this);
  percent_ = new QPushButton(QStringLiteral("Persen (%)"), this);
  for (QPushButton* chip : {nominal_, percent_}) {
    chip->setProperty("variant", QStringLiteral("chip"));
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setAccessibleName(chip->text());
    kinds->addWidget(chip, 1);
  }
  connect(nominal_, &QPushButton::clicked, this, [this] { chooseType(DiscountType::nominal); });
  connect(percent_, &QPushButton::clicked, this, [this] { chooseType(DiscountType::percent); });
  column->addLayout(kinds);
  column->addSpacing(4);
  column->addWidget(AppText::label(QStringLiteral("Nilai Diskon"), 14, QFont::DemiBold, AppPalette::inkSoft, this));
  auto* valueRow = new QHBoxLayout;
  valueRow->setSpacing(8);
  prefix_ = AppText::label(QStringLiteral("Rp"), 15, QFont::Bold, AppPalette::muted, this);
  field_ = new QLineEdit(this);
  field_->setPlaceholderText(QStringLiteral("0"));
  field_->setAccessibleName(QStringLiteral("Nilai Diskon"));
  field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  if (value > 0) {
    // Whole value shown, halves upward, as the field offers it to edit.
    field_->setText(QString::number(static_cast<qint64>(std::floor(value + 0.5))));
  }
  suffix_ = AppText::label(QStringLiteral("%"), 15, QFont::Bold, AppPalette::muted, this);
  valueRow->addWidget(prefix_);
  valueRow->addWidget(field_, 1);
  valueRow->addWidget(suffix_);
  column->addLayout(valueRow);
  error_ = AppText::paragraph(QString(), 12.5, AppPalette::dangerDark, 1.3, Qt::AlignLeft, this);
  error_->setObjectName(QStringLiteral("discountError"));
  error_->hide();
  column->addWidget(error_);
  column->addSpacing(8);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  // "Hapus" appears only when the dialog opens with an existing discount above zero.
  if (value > 0) {
    clear_ = new QPushButton(QStringLiteral("Hapus"), this);
    clear_->setProperty("variant", QStringLiteral("text"));
    clear_->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(AppPalette::css(AppPalette::danger)));
    clear_->setAccessibleName(QStringLiteral("Hapus"));
    connect(clear_, &QPushButton::clicked, this, [this] {
      // Clearing always reports the nominal type with 0, whichever type was shown.
      RouteHandle::of(this).closeWith(Choice{DiscountType::nominal, 0.0});
    });
    actions->addWidget(clear_);
  }
  actions->addStretch(1);
  cancel_ = new QPushButton(QStringLiteral("Batal"), this);
  cancel_->setProperty("variant", QStringLiteral("text"));
  cancel_->setAccessibleName(QStringLiteral("Batal"));
  connect(cancel_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  actions->addWidget(cancel_);
  save_ = new QPushButton(QStringLiteral("Simpan"), this);
  save_->setAccessibleName(QStringLiteral("Simpan"));
  save_->setStyleSheet(QStringLiteral("QPushButton { min-height: 40px; padding: 0 18px; }"));
  connect(save_, &QPushButton::clicked, this, [this] {
    const std::optional<double> value = readValue(type_, field_->text());
    if (!value) {
      // Refused rather than saved as some other amount.
      AppText::setParagraphText(error_, MoneyInput::readField(MoneyInput::Field::nominalDiscount, field_->text()).error);
      error_->show();
      return;
    }
    RouteHandle::of(this).closeWith(Choice{type_, *value});
  });
  // Any edit hides the error, and Enter acts as a click on "Simpan".
  connect(field_, &QLineEdit::textChanged, error_, &QWidget::hide);
  connect(field_, &QLineEdit::returnPressed, save_, &QPushButton::click);
  actions->addWidget(save_);
  column->addLayout(actions);

  redraw();
  // Focus is set once the event loop runs, after construction. Using field_ as the context drops
  // the call if the field is gone by then.
  QTimer::singleShot(0, field_, [field = field_] { field->setFocus(); });
}

// The field's text is kept on a type change and is read under the new type on save.
void DiscountDialog::chooseType(DiscountType type) {
  type_ = type;
  error_->hide();
  redraw();
}

void DiscountDialog::redraw() {
  // Both chips are set explicitly because checkable chips toggle on click; clicking the chip that
  // is already checked would otherwise uncheck it.
  nominal_->setChecked(type_ == DiscountType::nominal);
  percent_->setChecked(type_ == DiscountType::percent);
  prefix_->setVisible(type_ == DiscountType::nominal);
  suffix_->setVisible(type_ == DiscountType::percent);
}
