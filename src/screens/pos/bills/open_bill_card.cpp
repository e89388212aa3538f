/*
 * Builds one clickable card per open bill: the QPushButton itself is the click target, with an
 * icon, the bill's label, the subtitle from BillRules::cardSubtitle and the grand total laid out
 * inside it. The bill is kept by value and given back by bill(), so whoever handles the click gets
 * the bill the card shows. The elapsed time is computed once from the `now` passed in and never
 * updated afterwards.
 */
#include "screens/pos/bills/open_bill_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "screens/pos/bills/bill_rules.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/elided_label.h"

using namespace AppPalette;

OpenBillCard::OpenBillCard(OpenBill bill, const QDateTime& now, QWidget* parent)
    : QPushButton(parent), bill_(std::move(bill)) {
  setObjectName(QStringLiteral("openBillCard"));
  setCursor(Qt::PointingHandCursor);
  // The style sheet's height wins over the widget's own minimum: 70 inside a
  // 1-pixel border is the card's 72 (the buttons' 52 would squash it).
  setStyleSheet(
      QStringLiteral("QPushButton#openBillCard { background: white; border: 1px solid %1; border-radius: 14px;"
                     " padding: 0; min-height: 70px; text-align: left; }"
                     "QPushButton#openBillCard:hover { background: %2; border-color: %3; }")
          .arg(css(border), css(primaryTint), css(primaryLine)));
  // 12 pixels top and bottom around the 40-pixel icon fill most of the 70-pixel minimum set in the
  // style sheet.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 16, 12);
  row->setSpacing(12);

  auto* icon = new QLabel(this);
  icon->setFixedSize(40, 40);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("receipt_long"), primary, 22));
  icon->setStyleSheet(AppStyles::fill(primaryTint, 10));
  row->addWidget(icon);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  const QString label = bill_.displayLabel();
  auto* title = new ElidedLabel(label, this);
  title->setFont(AppTheme::font(15, QFont::Bold));
  title->setStyleSheet(AppStyles::textColour(ink));
  texts->addWidget(title);
  // The subtitle label is kept so subtitleText can return it for the accessible description below.
  subtitle_ = AppText::label(BillRules::cardSubtitle(bill_, now), 13, QFont::Normal, muted, this);
  // The card's own style sheet would otherwise paint every text in one colour.
  subtitle_->setStyleSheet(AppStyles::textColour(muted));
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);

  QLabel* total = AppText::label(formatRupiah(bill_.grandTotal), 15, QFont::Bold, primary, this);
  total->setObjectName(QStringLiteral("openBillTotal"));
  // The total gets its own colour rule for the same reason as the subtitle.
  total->setStyleSheet(AppStyles::textColour(primary));
  row->addWidget(total);

  // The labels pass mouse events through, so clicks and hover on any text reach the button. Only
  // labels that exist at this point are covered.
  for (QLabel* l : findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(label);
  // The accessible description is the subtitle, a comma, and the formatted total.
  setAccessibleDescription(subtitleText() + QStringLiteral(", ") + formatRupiah(bill_.grandTotal));
}

// Returns the text set at construction; it is not recomputed.
QString OpenBillCard::subtitleText() const { return subtitle_->text(); }
