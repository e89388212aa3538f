/*
 * Lays out and paints each cash-book entry as a card. Both sizeHint() and paint() use the one
 * layout() routine, so the measured height matches what is drawn. The fonts, their metrics and the
 * two arrow pixmaps are built once in the constructor and reused for every row.
 */
#include "screens/finance/cash_book_entry_delegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "screens/finance/cash_book_entry_model.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/row_painting.h"

namespace {

constexpr int kPadLeft = 14;
constexpr int kPadRight = 16;
constexpr int kPadY = 12;
constexpr int kGap = 12;
constexpr int kBadge = 40;
constexpr int kTextSpacing = 2;
constexpr int kCardSpacing = 10;
// Room under the last card for the floating button.
constexpr int kRoomForButton = 84;
constexpr double kCardRadius = 18;

QColor kindColour(bool income) { return income ? AppPalette::emerald : AppPalette::danger; }

}  // namespace

CashBookEntryDelegate::CashBookEntryDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      titleFont_(AppTheme::font(15, QFont::DemiBold)),
      descriptionFont_(AppTheme::font(13.5)),
      dateFont_(AppTheme::font(12.5)),
      amountFont_(AppTheme::font(15, QFont::Bold)),
      titleMetrics_(titleFont_),
      descriptionMetrics_(descriptionFont_),
      amountHeight_(QFontMetrics(amountFont_).height()),
      dateHeight_(QFontMetrics(dateFont_).height()),
      up_(AppIcons::pixmap(QStringLiteral("arrow_upward"), AppPalette::emerald, 20)),
      down_(AppIcons::pixmap(QStringLiteral("arrow_downward"), AppPalette::danger, 20)) {}

// Uses the viewport width when the option comes from an item view, so each card spans the visible
// area; otherwise it falls back to the option's rect.
int CashBookEntryDelegate::rowWidth(const QStyleOptionViewItem& option) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  return view ? view->viewport()->width() : option.rect.width();
}

CashBookEntryDelegate::Layout CashBookEntryDelegate::layout(const QModelIndex& index, int left, int top, int width) const {
  Layout l;
  const QString amount = index.data(CashBookEntryModel::AmountRole).toString();
  // Text starts after the left padding, the 40-wide badge and a gap: left + 14 + 40 + 12 = left +
  // 66.
  const int textLeft = left + kPadLeft + kBadge + kGap;
  // The amount takes the room it needs, however long; the category,
  // description and date beside it yield.
  const RowPainting::AmountLine line = RowPainting::amountAtRight(
      QRect(textLeft, top + kPadY, std::max(1, left + width - kPadRight - textLeft), amountHeight_), amountFont_,
      amount, kGap);
  // Title, description and date all take the width left beside the amount. The width is at least
  // 1, so a very long amount cannot make it zero or negative.
  const int textWidth = std::max(1, line.text.width());
  int y = top + kPadY;
  l.badge = QRect(left + kPadLeft, y, kBadge, kBadge);
  l.amount = line.amount;
  l.title = QRect(textLeft, y, textWidth, titleMetrics_.height());
  // QRect::bottom() is top + height - 1, hence the + 1 before the spacing.
  y = l.title.bottom() + 1 + kTextSpacing;
  const QString description = index.data(CashBookEntryModel::DescriptionRole).toString();
  if (!description.isEmpty()) {
    const QRect wrapped =
        descriptionMetrics_.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, description);
    l.description = QRect(textLeft, y, textWidth, wrapped.height());
    y = l.description.bottom() + 1 + kTextSpacing;
  }
  l.date = QRect(textLeft, y, textWidth, dateHeight_);
  // The card ends below the lowest of the date, the 40-high badge and the amount line, plus the 12
  // of bottom padding.
  const int contentBottom = std::max({l.date.bottom(), l.badge.bottom(), l.amount.bottom()});
  l.card = QRect(left, top, width, contentBottom + 1 + kPadY - top);
  return l;
}

QSize CashBookEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int width = rowWidth(option);
  const bool last = index.row() == index.model()->rowCount(index.parent()) - 1;
  // Layout at the origin is used only for its height. The last row adds 84 instead of 10, so the
  // floating button does not cover it.
  const int height = layout(index, 0, 0, width).card.height() + (last ? kRoomForButton : kCardSpacing);
  return {width, height};
}

void CashBookEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Same layout as sizeHint(), but placed at the option's rect.
  const Layout l = layout(index, option.rect.left(), option.rect.top(), option.rect.width());
  const bool income = index.data(CashBookEntryModel::IncomeRole).toBool();
  const QColor colour = kindColour(income);

  RowPainting::box(painter, l.card, AppPalette::white, AppPalette::border, kCardRadius);
  // The badge square is the kind's colour at 10% opacity, with no visible border and corner radius
  // 12.
  RowPainting::box(painter, l.badge, AppPalette::withOpacity(colour, 0.1), Qt::transparent, 12);
  RowPainting::centred(painter, l.badge, income ? up_ : down_);

  painter->setPen(AppPalette::ink);
  RowPainting::drawElided(painter, l.title, titleFont_, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(CashBookEntryModel::TitleRole).toString());
  if (!l.description.isEmpty()) {
    painter->setFont(descriptionFont_);
    painter->setPen(AppPalette::slate);
    painter->drawText(l.description, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                      index.data(CashBookEntryModel::DescriptionRole).toString());
  }
  painter->setFont(dateFont_);
  painter->setPen(AppPalette::faint);
  painter->drawText(l.date, Qt::AlignLeft | Qt::AlignVCenter, index.data(CashBookEntryModel::DateRole).toString());
  painter->setPen(colour);
  RowPainting::drawAmount(painter, l.amount, amountFont_, Qt::AlignRight | Qt::AlignVCenter,
                          index.data(CashBookEntryModel::AmountRole).toString());
  painter->restore();
}
