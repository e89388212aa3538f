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
  if (type == DiscountType::percent) return PercentInput::parse(text).value_or(0.0);
  return MoneyInput::readField(MoneyInput::Field::nominalDiscount, text).value;
}

DiscountDialog::DiscountDialog(const QString& title, const QString& subtitle, DiscountType type, double value,
                               QWidget* parent)
    : QWidget(parent), _type(type) {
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
  _nominal = new QPushButton(QStringLiteral("Nominal (Rp)"), this);
  _percent = new QPushButton(QStringLiteral("Persen (%)"), this);
  for (QPushButton* chip : {_nominal, _percent}) {
    chip->setProperty("variant", QStringLiteral("chip"));
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setAccessibleName(chip->text());
    kinds->addWidget(chip, 1);
  }
  connect(_nominal, &QPushButton::clicked, this, [this] { chooseType(DiscountType::nominal); });
  connect(_percent, &QPushButton::clicked, this, [this] { chooseType(DiscountType::percent); });
  column->addLayout(kinds);
  column->addSpacing(4);
  column->addWidget(AppText::label(QStringLiteral("Nilai Diskon"), 14, QFont::DemiBold, AppPalette::inkSoft, this));
  auto* valueRow = new QHBoxLayout;
  valueRow->setSpacing(8);
  _prefix = AppText::label(QStringLiteral("Rp"), 15, QFont::Bold, AppPalette::muted, this);
  _field = new QLineEdit(this);
  _field->setPlaceholderText(QStringLiteral("0"));
  _field->setAccessibleName(QStringLiteral("Nilai Diskon"));
  _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  if (value > 0) {
    // Whole value shown, halves upward, as the field offers it to edit.
    _field->setText(QString::number(static_cast<qint64>(std::floor(value + 0.5))));
  }
  _suffix = AppText::label(QStringLiteral("%"), 15, QFont::Bold, AppPalette::muted, this);
  valueRow->addWidget(_prefix);
  valueRow->addWidget(_field, 1);
  valueRow->addWidget(_suffix);
  column->addLayout(valueRow);
  _error = AppText::paragraph(QString(), 12.5, AppPalette::dangerDark, 1.3, Qt::AlignLeft, this);
  _error->setObjectName(QStringLiteral("discountError"));
  _error->hide();
  column->addWidget(_error);
  column->addSpacing(8);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  if (value > 0) {
    _clear = new QPushButton(QStringLiteral("Hapus"), this);
    _clear->setProperty("variant", QStringLiteral("text"));
    _clear->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(AppPalette::css(AppPalette::danger)));
    _clear->setAccessibleName(QStringLiteral("Hapus"));
    connect(_clear, &QPushButton::clicked, this, [this] { RouteHandle::of(this).closeWith(Choice{DiscountType::nominal, 0.0}); });
    actions->addWidget(_clear);
  }
  actions->addStretch(1);
  _cancel = new QPushButton(QStringLiteral("Batal"), this);
  _cancel->setProperty("variant", QStringLiteral("text"));
  _cancel->setAccessibleName(QStringLiteral("Batal"));
  connect(_cancel, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  actions->addWidget(_cancel);
  _save = new QPushButton(QStringLiteral("Simpan"), this);
  _save->setAccessibleName(QStringLiteral("Simpan"));
  _save->setStyleSheet(QStringLiteral("QPushButton { min-height: 40px; padding: 0 18px; }"));
  connect(_save, &QPushButton::clicked, this, [this] {
    const std::optional<double> value = readValue(_type, _field->text());
    if (!value) {
      // Refused rather than saved as some other amount.
      AppText::setParagraphText(_error, MoneyInput::readField(MoneyInput::Field::nominalDiscount, _field->text()).error);
      _error->show();
      return;
    }
    RouteHandle::of(this).closeWith(Choice{_type, *value});
  });
  connect(_field, &QLineEdit::textChanged, _error, &QWidget::hide);
  connect(_field, &QLineEdit::returnPressed, _save, &QPushButton::click);
  actions->addWidget(_save);
  column->addLayout(actions);

  _redraw();
  QTimer::singleShot(0, _field, [field = _field] { field->setFocus(); });
}

void DiscountDialog::chooseType(DiscountType type) {
  _type = type;
  _error->hide();
  _redraw();
}

void DiscountDialog::_redraw() {
  _nominal->setChecked(_type == DiscountType::nominal);
  _percent->setChecked(_type == DiscountType::percent);
  _prefix->setVisible(_type == DiscountType::nominal);
  _suffix->setVisible(_type == DiscountType::percent);
}
