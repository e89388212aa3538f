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
      amountMetrics_(amountFont_),
      dateHeight_(QFontMetrics(dateFont_).height()),
      up_(AppIcons::pixmap(QStringLiteral("arrow_upward"), AppPalette::emerald, 20)),
      down_(AppIcons::pixmap(QStringLiteral("arrow_downward"), AppPalette::danger, 20)) {}

int CashBookEntryDelegate::rowWidth(const QStyleOptionViewItem& option) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  return view ? view->viewport()->width() : option.rect.width();
}

CashBookEntryDelegate::Layout CashBookEntryDelegate::layout(const QModelIndex& index, int left, int top, int width) const {
  Layout l;
  const QString amount = index.data(CashBookEntryModel::AmountRole).toString();
  const int textLeft = left + kPadLeft + kBadge + kGap;
  // One long amount takes at most half the room beside the badge and ends in
  // an ellipsis, so the category and date keep the other half.
  const int amountRoom = std::max(1, (left + width - kPadRight - textLeft - kGap) / 2);
  const int amountWidth = std::min(amountMetrics_.horizontalAdvance(amount), amountRoom);
  const int amountLeft = left + width - kPadRight - amountWidth;
  const int textWidth = std::max(1, amountLeft - kGap - textLeft);
  int y = top + kPadY;
  l.badge = QRect(left + kPadLeft, y, kBadge, kBadge);
  l.amount = QRect(amountLeft, y, amountWidth, amountMetrics_.height());
  l.title = QRect(textLeft, y, textWidth, titleMetrics_.height());
  y = l.title.bottom() + 1 + kTextSpacing;
  const QString description = index.data(CashBookEntryModel::DescriptionRole).toString();
  if (!description.isEmpty()) {
    const QRect wrapped =
        descriptionMetrics_.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, description);
    l.description = QRect(textLeft, y, textWidth, wrapped.height());
    y = l.description.bottom() + 1 + kTextSpacing;
  }
  l.date = QRect(textLeft, y, textWidth, dateHeight_);
  const int contentBottom = std::max({l.date.bottom(), l.badge.bottom(), l.amount.bottom()});
  l.card = QRect(left, top, width, contentBottom + 1 + kPadY - top);
  return l;
}

QSize CashBookEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int width = rowWidth(option);
  const bool last = index.row() == index.model()->rowCount(index.parent()) - 1;
  const int height = layout(index, 0, 0, width).card.height() + (last ? kRoomForButton : kCardSpacing);
  return {width, height};
}

void CashBookEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const Layout l = layout(index, option.rect.left(), option.rect.top(), option.rect.width());
  const bool income = index.data(CashBookEntryModel::IncomeRole).toBool();
  const QColor colour = kindColour(income);

  RowPainting::box(painter, l.card, AppPalette::white, AppPalette::border, kCardRadius);
  RowPainting::box(painter, l.badge, AppPalette::withOpacity(colour, 0.1), Qt::transparent, 12);
  RowPainting::centred(painter, l.badge, income ? up_ : down_);

  painter->setFont(titleFont_);
  painter->setPen(AppPalette::ink);
  painter->drawText(
      l.title, Qt::AlignLeft | Qt::AlignVCenter,
      titleMetrics_.elidedText(index.data(CashBookEntryModel::TitleRole).toString(), Qt::ElideRight, l.title.width()));
  if (!l.description.isEmpty()) {
    painter->setFont(descriptionFont_);
    painter->setPen(AppPalette::slate);
    painter->drawText(l.description, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                      index.data(CashBookEntryModel::DescriptionRole).toString());
  }
  painter->setFont(dateFont_);
  painter->setPen(AppPalette::faint);
  painter->drawText(l.date, Qt::AlignLeft | Qt::AlignVCenter, index.data(CashBookEntryModel::DateRole).toString());
  painter->setFont(amountFont_);
  painter->setPen(colour);
  painter->drawText(l.amount, Qt::AlignLeft | Qt::AlignVCenter,
                    amountMetrics_.elidedText(index.data(CashBookEntryModel::AmountRole).toString(), Qt::ElideRight,
                                              l.amount.width()));
  painter->restore();
}
