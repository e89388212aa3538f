/*
 * Draws the active-bill banner: an icon with the title and subtitle on one side, and the Bayar,
 * Batalkan and Keluar buttons. Their clicks are forwarded as the banner's payRequested,
 * voidRequested and exitRequested signals. setBill() fills the two texts through BillRules.
 * setCompact() switches the single box layout between a row and a stack with the buttons
 * right-aligned below the texts.
 */
#include "screens/pos/bills/bill_banner.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "screens/pos/bills/bill_rules.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/elided_label.h"

using namespace AppPalette;

namespace {

// Makes a white button outlined in `colour`. The border uses 35% and the hover fill 8% of that
// colour's opacity, and the icon is tinted to match.
QPushButton* bannerButton(const QString& text, const QString& icon, const QColor& colour, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAccessibleName(text);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(AppIcons::icon(icon, colour, 18));
  button->setFont(AppTheme::font(13.5, QFont::DemiBold));
  button->setFixedHeight(36);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 10px;"
                     " padding: 0 12px; min-height: 34px; max-height: 34px; }"
                     "QPushButton:hover { background: %3; }")
          .arg(css(colour), css(withOpacity(colour, 0.35)), css(withOpacity(colour, 0.08))));
  return button;
}

}  // namespace

BillBanner::BillBanner(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("billBanner"));
  setAccessibleName(QStringLiteral("Bill aktif"));
  setStyleSheet(QStringLiteral("QFrame#billBanner { background: %1; border-bottom: 1px solid %2; }")
                    .arg(css(primaryTint), css(primaryLine)));
  // A QBoxLayout rather than a fixed horizontal one, so setCompact() can change its direction
  // later.
  layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
  layout_->setContentsMargins(16, 10, 16, 10);
  layout_->setSpacing(10);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("receipt_long"), primaryDark, 24));
  head->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new ElidedLabel(QString(), this);
  title_->setFont(AppTheme::font(15, QFont::Bold));
  title_->setStyleSheet(AppStyles::textColour(primaryDeep));
  texts->addWidget(title_);
  subtitle_ = AppText::label(QString(), 13, QFont::Medium, slate, this);
  texts->addWidget(subtitle_);
  head->addLayout(texts, 1);
  layout_->addLayout(head, 1);

  // The three buttons sit in their own widget, so the layout aligns and moves them as one block.
  buttons_ = new QWidget(this);
  auto* row = new QHBoxLayout(buttons_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  pay_ = bannerButton(QStringLiteral("Bayar"), QStringLiteral("wallet"), primaryDark, buttons_);
  void_ = bannerButton(QStringLiteral("Batalkan"), QStringLiteral("cancel"), dangerDark, buttons_);
  exit_ = bannerButton(QStringLiteral("Keluar"), QStringLiteral("logout"), slate, buttons_);
  row->addWidget(pay_);
  row->addWidget(void_);
  row->addWidget(exit_);
  layout_->addWidget(buttons_, 0, Qt::AlignVCenter);

  // Clicks connect straight to the signals; the banner itself does nothing on a press.
  connect(pay_, &QPushButton::clicked, this, &BillBanner::payRequested);
  connect(void_, &QPushButton::clicked, this, &BillBanner::voidRequested);
  connect(exit_, &QPushButton::clicked, this, &BillBanner::exitRequested);
}

void BillBanner::setBill(const std::optional<QString>& label, qsizetype sentLines, double billTotal) {
  title_->setText(BillRules::bannerTitle(label));
  subtitle_->setText(BillRules::bannerSubtitle(sentLines, billTotal));
}

void BillBanner::setCompact(bool compact) {
  // A repeated call with the same value changes nothing.
  if (compact == compact_) return;
  compact_ = compact;
  // Compact stacks the texts over the buttons and right-aligns the buttons. Otherwise both sit in
  // one row with the buttons centred vertically.
  layout_->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  layout_->setAlignment(buttons_, compact ? Qt::AlignRight : Qt::AlignVCenter);
}

QString BillBanner::titleText() const { return title_->text(); }
QString BillBanner::subtitleText() const { return subtitle_->text(); }
