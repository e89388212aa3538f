/*
 * Builds the bottom sheet that asks for a bill name and a guest count, and answers its route with
 * both fields read through BillRules::billInfo. Pressing "Buka Bill", or Return in the guest
 * field, confirms the sheet. Return in the name field only moves focus to the guests. showFixed
 * turns the sheet into the retry of an earlier save: it fills and holds both fields and adds a
 * warning line above them.
 */
#include "screens/pos/bills/bill_info_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/route_handle.h"
#include "screens/pos/bills/bill_rules.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/custom_input.h"
#include "widgets/fixed_text.h"
#include "widgets/widget_parts.h"

using namespace AppPalette;

BillInfoSheet::BillInfoSheet(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Buka Bill"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 10, 20, 20);
  column->setSpacing(14);

  // The handle and title take layout positions 0 and 1. showFixed relies on this when it inserts
  // its note at index 2, just above the name field.
  column->addWidget(WidgetParts::sheetHandle(this), 0, Qt::AlignHCenter);
  column->addWidget(AppText::label(QStringLiteral("Buka Bill"), 18, QFont::Bold, ink, this));

  CustomInput::Options nameOptions;
  nameOptions.label = QStringLiteral("Nama Bill / No. Meja (opsional)");
  nameOptions.icon = QStringLiteral("receipt_long");
  name_ = new CustomInput(nameOptions, this);
  name_->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
  column->addWidget(name_);

  CustomInput::Options guestOptions;
  guestOptions.label = QStringLiteral("Jumlah Tamu (opsional)");
  guestOptions.icon = QStringLiteral("people");
  guests_ = new CustomInput(guestOptions, this);
  // Digits-only is only a keyboard hint. readGuestCount still turns any text that is not a whole
  // number into no guest count.
  guests_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(guests_);

  open_ = new QPushButton(QStringLiteral("Buka Bill"), this);
  open_->setAccessibleName(QStringLiteral("Buka Bill"));
  open_->setCursor(Qt::PointingHandCursor);
  open_->setMinimumHeight(48);
  connect(open_, &QPushButton::clicked, this, &BillInfoSheet::confirm);
  connect(name_->lineEdit(), &QLineEdit::returnPressed, this, [this] { guests_->lineEdit()->setFocus(); });
  connect(guests_->lineEdit(), &QLineEdit::returnPressed, this, &BillInfoSheet::confirm);
  column->addSpacing(4);
  column->addWidget(open_);
  // Focus starts in the name field, so two presses of Return lead through the guests to confirm.
  name_->lineEdit()->setFocus();
}

void BillInfoSheet::showFixed(const QString& name, std::optional<qint64> guests) {
  fixed_ = true;
  // Both fields get the values the earlier attempt went out with, so confirm answers the same name
  // and guest count. No guest count shows as an empty field.
  FixedText::hold(name_->lineEdit(), name);
  FixedText::hold(guests_->lineEdit(), guests ? QString::number(*guests) : QString());
  auto* note = AppText::label(QString::fromUtf8(AttemptPrompt::kRetryText), 13.5, QFont::DemiBold, dangerDark, this);
  note->setObjectName(QStringLiteral("retryNote"));
  note->setWordWrap(true);
  // layout() is the QVBoxLayout made in the constructor. Index 2 puts the note between the title
  // and the name field.
  static_cast<QVBoxLayout*>(layout())->insertWidget(2, note);
}

// The route closes with whatever the fields hold, unchecked. An empty or non-numeric guest field
// gives no guest count, and the name is trimmed.
void BillInfoSheet::confirm() { RouteHandle::of(this).closeWith(BillRules::billInfo(name_->text(), guests_->text())); }
