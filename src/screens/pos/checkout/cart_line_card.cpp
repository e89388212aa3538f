/*
 * One cart line's card whose widgets are built once and then refreshed in place. The constructor
 * builds three part widgets (info, money, quantity), connects the buttons to signals that carry
 * lineId_, then calls setLine to fill the values and arrange to place the parts in the grid.
 * setLine rewrites every text, icon and visibility, and setCompact moves the parts and relabels
 * the discount chip. The card only emits requests and never edits the cart. lineId_ is fixed at
 * construction and setLine does not change it.
 */
#include "screens/pos/checkout/cart_line_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "models/formatters.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"

namespace {

// In the style sheet, %1 is the border, %2 the background for hover and for disabled, %3 the text
// colour and %4 the greyed text. The disabled rule is what makes setEditable(false) visible.
QPushButton* squareButton(QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setFixedSize(34, 34);
  button->setCursor(Qt::PointingHandCursor);
  // The style sheet's sizes win over setFixedSize once it is polished: 32
  // inside the 1-pixel border keeps the button square.
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: white; color: %3; border: 1px solid %1; border-radius: 10px;"
                     " min-height: 32px; max-height: 32px; min-width: 32px; max-width: 32px; padding: 0;"
                     " font-size: 18px; font-weight: 700; }"
                     " QPushButton:hover { background: %2; }"
                     " QPushButton:disabled { background: %2; color: %4; }")
          .arg(AppPalette::css(AppPalette::border), AppPalette::css(AppPalette::softSurface),
               AppPalette::css(AppPalette::inkSoft), AppPalette::css(AppPalette::faint)));
  return button;
}

// setLine calls this on every refresh, so accessible names and tooltips follow the display name
// and the switch between "Hapus" and "Kurangi".
void name(QPushButton* button, const QString& text) {
  button->setAccessibleName(text);
  button->setToolTip(text);
}

// A part of the card that moves between the compact and the wide grid.
QWidget* part(QWidget* card) {
  // The part does not paint its own background, so the card's rounded box shows through.
  auto* w = new QWidget(card);
  w->setAttribute(Qt::WA_TranslucentBackground);
  return w;
}

}  // namespace

// The labels start empty and setLine fills them. The lambdas read lineId_ when they emit, not when
// they are connected.
CartLineCard::CartLineCard(const CartItem& line, bool compact, QWidget* parent)
    : RoundedBox(AppPalette::white, AppPalette::border, 14, parent), lineId_(line.lineId), compact_(compact) {
  setObjectName(QStringLiteral("cartLine%1").arg(line.lineId));
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(14, 12, 14, 12);
  grid_->setHorizontalSpacing(12);
  grid_->setVerticalSpacing(8);

  info_ = part(this);
  auto* info = new QVBoxLayout(info_);
  info->setContentsMargins(0, 0, 0, 0);
  info->setSpacing(3);
  name_ = AppText::label(QString(), 15, QFont::DemiBold, AppPalette::ink, info_);
  name_->setWordWrap(true);
  info->addWidget(name_);
  addons_ = AppText::label(QString(), 12.5, QFont::Normal, AppPalette::muted, info_);
  addons_->setWordWrap(true);
  info->addWidget(addons_);
  auto* priceRow = new QHBoxLayout;
  priceRow->setSpacing(8);
  unitPrice_ = AppText::label(QString(), 13.5, QFont::Medium, AppPalette::muted, info_);
  priceRow->addWidget(unitPrice_);
  badge_ = AppText::label(QString(), 11.5, QFont::Bold, AppPalette::dangerDark, info_);
  badge_->setStyleSheet(
      QStringLiteral("background: %1; border-radius: 6px; padding: 2px 6px;").arg(AppPalette::css(AppPalette::dangerSoft)));
  priceRow->addWidget(badge_);
  priceRow->addStretch(1);
  info->addLayout(priceRow);

  money_ = part(this);
  auto* money = new QVBoxLayout(money_);
  money->setContentsMargins(0, 0, 0, 0);
  money->setSpacing(4);
  subtotal_ = AppText::label(QString(), 15.5, QFont::Bold, AppPalette::ink, money_);
  subtotal_->setAlignment(Qt::AlignRight);
  money->addWidget(subtotal_, 0, Qt::AlignRight);
  discount_ = new QPushButton(money_);
  discount_->setProperty("variant", QStringLiteral("chip"));
  discount_->setCursor(Qt::PointingHandCursor);
  money->addWidget(discount_, 0, Qt::AlignRight);

  quantity_ = part(this);
  auto* quantity = new QHBoxLayout(quantity_);
  quantity->setContentsMargins(0, 0, 0, 0);
  quantity->setSpacing(8);
  minus_ = squareButton(quantity_);
  count_ = AppText::label(QString(), 15, QFont::Bold, AppPalette::ink, quantity_);
  count_->setMinimumWidth(24);
  count_->setAlignment(Qt::AlignCenter);
  plus_ = squareButton(quantity_);
  // The plus text never changes, so it is set once here. The minus button switches between icon
  // and text, so setLine handles it.
  plus_->setText(QStringLiteral("+"));
  quantity->addWidget(minus_);
  quantity->addWidget(count_);
  quantity->addWidget(plus_);
  quantity->addStretch(1);

  connect(plus_, &QPushButton::clicked, this, [this] { emit incrementRequested(lineId_); });
  connect(minus_, &QPushButton::clicked, this, [this] { emit decrementRequested(lineId_); });
  connect(discount_, &QPushButton::clicked, this, [this] { emit discountRequested(lineId_); });

  setLine(line);
  arrange();
}

// Rounds half up with no cap: 12.5 gives "13%" and 150 gives "150%".
QString CartLineCard::percentText(double value) {
  return QString::number(static_cast<qint64>(std::floor(value + 0.5))) + QStringLiteral("%");
}

// Rewrites every shown value, and hides the add-ons and the badge when they are empty. A line that
// loses its discount or add-ons therefore leaves no stale text visible. hasDiscount_ must be
// updated before showDiscountChip reads it.
void CartLineCard::setLine(const CartItem& line) {
  const QString display = line.displayName();
  name_->setText(display);
  QStringList addonNames;
  for (const auto& m : line.modifiers) addonNames << m.name;
  addons_->setText(addonNames.join(QStringLiteral(", ")));
  addons_->setVisible(!addonNames.isEmpty());
  unitPrice_->setText(formatRupiah(line.unitPrice()));
  hasDiscount_ = line.discountValue > 0;
  if (hasDiscount_)
    badge_->setText(line.discountType == DiscountType::percent
                        ? QStringLiteral("Disc ") + percentText(line.discountValue)
                        : QStringLiteral("Disc ") + formatRupiah(line.discount()));
  badge_->setVisible(hasDiscount_);
  subtotal_->setText(formatRupiah(line.subtotal()));
  showDiscountChip();
  name(discount_, QStringLiteral("Diskon ") + display);

  // At one piece "−" removes the line and shows it.
  const bool last = line.quantity <= 1;
  if (last) {
    // The text is cleared so the delete icon shows alone; the other branch clears the icon for the
    // same reason.
    minus_->setText(QString());
    minus_->setIcon(AppIcons::icon(QStringLiteral("delete"), AppPalette::danger, 18));
  } else {
    minus_->setIcon(QIcon());
    minus_->setText(QStringLiteral("−"));
  }
  name(minus_, (last ? QStringLiteral("Hapus ") : QStringLiteral("Kurangi ")) + display);
  count_->setText(QString::number(line.quantity));
  name(plus_, QStringLiteral("Tambah ") + display);
}

// Depends on both hasDiscount_ and compact_, so setLine and setCompact each call it after updating
// their own flag.
void CartLineCard::showDiscountChip() {
  discount_->setText(hasDiscount_ ? (compact_ ? QStringLiteral("Ubah") : QStringLiteral("Ubah Diskon"))
                                  : QStringLiteral("Disc"));
}

void CartLineCard::setCompact(bool compact) {
  // Returns when nothing changed, which skips the needless remove-and-re-add of the parts.
  if (compact == compact_) return;
  compact_ = compact;
  showDiscountChip();
  arrange();
}

void CartLineCard::arrange() {
  // The parts are removed first so none ends up in two cells. On the first call they are not in
  // the grid yet, and removing them does nothing.
  for (QWidget* w : {info_, money_, quantity_}) grid_->removeWidget(w);
  if (compact_) {
    grid_->addWidget(info_, 0, 0, 1, 2);
    grid_->addWidget(quantity_, 1, 0);
    grid_->addWidget(money_, 1, 1);
  } else {
    grid_->addWidget(info_, 0, 0);
    grid_->addWidget(money_, 0, 1);
    grid_->addWidget(quantity_, 1, 0, 1, 2);
  }
  grid_->setColumnStretch(0, 1);
}

void CartLineCard::setEditable(bool editable) {
  // Only the three buttons are affected, and setLine leaves their enabled state as it is.
  for (QPushButton* button : {minus_, plus_, discount_}) button->setEnabled(editable);
}
