#include "screens/sales/history_sale_delegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "screens/sales/history_sale_model.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace {

constexpr int kPad = 14;
constexpr int kSpacing = 10;
constexpr int kIcon = 40;
constexpr int kHeadGap = 12;
constexpr int kTitleSpacing = 2;
constexpr int kLineGap = 8;
constexpr double kRadius = 16;

int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

}  // namespace

HistorySaleDelegate::HistorySaleDelegate(Grid grid, QObject* parent)
    : QStyledItemDelegate(parent),
      grid_(grid),
      invoiceFont_(AppTheme::font(14.5, QFont::Bold)),
      dateFont_(AppTheme::font(12.5)),
      lineFont_(AppTheme::font(13)),
      lineTotalFont_(AppTheme::font(13, QFont::Medium)),
      moreFont_(AppTheme::font(12.5)),
      totalFont_(AppTheme::font(15.5, QFont::Bold)),
      receipt_(AppIcons::pixmap(QStringLiteral("receipt_long"), AppPalette::primary, kIcon / 2)) {
  moreFont_.setItalic(true);
  status_ = {AppTheme::font(11.5, QFont::DemiBold), QMargins(10, 3, 10, 3), 8, {}, 0};
  payment_ = {AppTheme::font(12, QFont::DemiBold), QMargins(8, 4, 10, 4), 9,
              AppIcons::pixmap(QStringLiteral("payments"), AppPalette::slate, 15), 6};
}

int HistorySaleDelegate::layoutWidth(const QAbstractItemView* view) {
  // As the list works it out before laying its rows out.
  const QStyle* style = view->style();
  const QScrollBar* bar = view->verticalScrollBar();
  int width = view->maximumViewportSize().width();
  if (view->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
      !style->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar)) {
    int frame = 0;
    if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, view)) {
      QStyleOption option;
      option.initFrom(view);
      frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, view) * 2;
    }
    width -= style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) + frame;
  }
  return std::min(width, view->viewport()->width());
}

int HistorySaleDelegate::viewWidth(const QStyleOptionViewItem& option) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  return view ? layoutWidth(view) : option.rect.width();
}

HistorySaleDelegate::Columns HistorySaleDelegate::columnsAt(int row, int viewportWidth) const {
  const int columns = std::max(1, grid_.columns);
  const int column = row % columns;
  const int cardWidth = std::max(1, (viewportWidth - 2 * grid_.padding - (columns - 1) * grid_.gap) / columns);
  const auto left = [&](int c) { return grid_.padding + c * (cardWidth + grid_.gap); };
  // A row spans from its card's left edge to the next card's, the outer
  // margins going to the first and last column; the last stops a pixel
  // short of the width, as a row that reaches the edge wraps.
  const int start = column == 0 ? 0 : left(column);
  const int end = column == columns - 1 ? std::max(viewportWidth - 1, left(column) + cardWidth) : left(column + 1);
  return {cardWidth, left(column) - start, end - start};
}

int HistorySaleDelegate::headHeight() const {
  return std::max({kIcon, lineHeight(invoiceFont_) + kTitleSpacing + lineHeight(dateFont_), status_.size({}).height()});
}

int HistorySaleDelegate::cardHeight(const QModelIndex& index) const {
  if (grid_.cellHeight > 0) return grid_.cellHeight;
  int height = kPad + headHeight() + kSpacing + 1;
  const int lines = int(index.data(HistorySaleModel::ItemLinesRole).toStringList().size());
  if (lines > 0) {
    height += lines * (kSpacing + std::max(lineHeight(lineFont_), lineHeight(lineTotalFont_)));
    if (!index.data(HistorySaleModel::MoreItemsRole).toString().isEmpty()) height += kSpacing + lineHeight(moreFont_);
    height += kSpacing + 1;
  }
  const int foot = std::max(payment_.size({}).height(), lineHeight(totalFont_));
  return height + kSpacing + foot + kPad;
}

QSize HistorySaleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int columns = std::max(1, grid_.columns);
  const int rows = (index.model()->rowCount(index.parent()) + columns - 1) / columns;
  const int gridRow = index.row() / columns;
  const int height =
      (gridRow == 0 ? grid_.padding : 0) + cardHeight(index) + (gridRow == rows - 1 ? grid_.padding : grid_.rowGap);
  return {columnsAt(index.row(), viewWidth(option)).width, height};
}

QRect HistorySaleDelegate::cardRect(const QRect& rect, const QModelIndex& index, int viewportWidth) const {
  const Columns c = columnsAt(index.row(), viewportWidth);
  const int top = index.row() < std::max(1, grid_.columns) ? grid_.padding : 0;
  return {rect.left() + c.cardLeft, rect.top() + top, c.cardWidth, cardHeight(index)};
}

void HistorySaleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRect card = cardRect(option.rect, index, viewWidth(option));
  const bool focused = option.state.testFlag(QStyle::State_HasFocus);
  RowPainting::box(painter, card, AppPalette::white, focused ? AppPalette::primary : AppPalette::border, kRadius);
  const QRect inside = card.adjusted(kPad, kPad, -kPad, -kPad);

  // The head: icon, invoice over date, status badge.
  const int head = headHeight();
  const QRect icon(inside.left(), inside.top(), kIcon, kIcon);
  RowPainting::box(painter, icon, AppPalette::primaryTint, Qt::transparent, kIcon / 4);
  RowPainting::centred(painter, icon, receipt_);
  const QString status = index.data(HistorySaleModel::StatusLabelRole).toString();
  const QColor statusColour = index.data(HistorySaleModel::StatusColourRole).value<QColor>();
  const QSize badge = status_.size(status);
  const QString invoice = index.data(HistorySaleModel::InvoiceRole).toString();
  const QString date = index.data(HistorySaleModel::DateRole).toString();
  const int titlesLeft = icon.right() + 1 + kHeadGap;
  const int besideBadge = std::max(0, inside.right() + 1 - badge.width() - kHeadGap - titlesLeft);
  // The two title lines share the head's height, each text centred in its half.
  const int invoiceHeight = lineHeight(invoiceFont_);
  const int dateHeight = lineHeight(dateFont_);
  const int extra = head - invoiceHeight - kTitleSpacing - dateHeight;
  QRect invoiceLine(titlesLeft, inside.top(), besideBadge, invoiceHeight + extra / 2);
  const QRect dateLine(titlesLeft, invoiceLine.bottom() + 1 + kTitleSpacing, besideBadge, dateHeight + extra - extra / 2);
  // An invoice too long to stand beside the badge takes the head's whole
  // width, and the badge moves down beside the shorter date, when the date
  // leaves it the room.
  const int wholeWidth = std::max(0, inside.right() + 1 - titlesLeft);
  const bool badgeBelow = RowPainting::textWidth(invoiceFont_, invoice) > besideBadge &&
                          RowPainting::textWidth(dateFont_, date) <= besideBadge;
  QPointF badgeAt(inside.right() + 1 - badge.width(), inside.top());
  if (badgeBelow) {
    invoiceLine.setWidth(wholeWidth);
    badgeAt.setY(dateLine.top() + (dateLine.height() - badge.height()) / 2.0);
  }
  status_.paint(painter, badgeAt, status, statusColour, AppPalette::withOpacity(statusColour, 0.10));
  painter->setPen(AppPalette::ink);
  // Invoices of one day differ only in their last digits: a long one loses
  // its middle, never its tail.
  RowPainting::drawElided(painter, invoiceLine, invoiceFont_, Qt::AlignLeft | Qt::AlignVCenter, invoice, Qt::ElideMiddle);
  painter->setPen(AppPalette::muted);
  RowPainting::drawElided(painter, dateLine, dateFont_, Qt::AlignLeft | Qt::AlignVCenter, date);

  int y = inside.top() + head + kSpacing;
  painter->fillRect(QRect(inside.left(), y, inside.width(), 1), AppPalette::border);
  y += 1;

  const QStringList lines = index.data(HistorySaleModel::ItemLinesRole).toStringList();
  if (!lines.isEmpty()) {
    const QStringList totals = index.data(HistorySaleModel::ItemTotalsRole).toStringList();
    const int height = std::max(lineHeight(lineFont_), lineHeight(lineTotalFont_));
    painter->setPen(AppPalette::inkSoft);
    for (int i = 0; i < lines.size(); ++i) {
      y += kSpacing;
      const RowPainting::AmountLine line = RowPainting::amountAtRight(QRect(inside.left(), y, inside.width(), height),
                                                                      lineTotalFont_, totals.value(i), kLineGap);
      RowPainting::drawAmount(painter, line.amount, lineTotalFont_, Qt::AlignRight | Qt::AlignVCenter, totals.value(i));
      RowPainting::drawElided(painter, line.text, lineFont_, Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
      y += height;
    }
    if (const QString more = index.data(HistorySaleModel::MoreItemsRole).toString(); !more.isEmpty()) {
      y += kSpacing;
      painter->setFont(moreFont_);
      painter->setPen(AppPalette::muted);
      painter->drawText(QRect(inside.left(), y, inside.width(), lineHeight(moreFont_)),
                        Qt::AlignLeft | Qt::AlignVCenter, more);
      y += lineHeight(moreFont_);
    }
    y += kSpacing;
    painter->fillRect(QRect(inside.left(), y, inside.width(), 1), AppPalette::border);
  }

  // The foot sits at the card's bottom (a grid cell may be taller than its content).
  const QString payment = index.data(HistorySaleModel::PaymentRole).toString();
  const int foot = std::max(payment_.size(payment).height(), lineHeight(totalFont_));
  const QRect footLine(inside.left(), inside.bottom() + 1 - foot, inside.width(), foot);
  const QString total = index.data(HistorySaleModel::TotalRole).toString();
  const RowPainting::AmountLine footParts = RowPainting::amountAtRight(footLine, totalFont_, total, kLineGap);
  const QSize chip = payment_.size(payment);
  payment_.paint(painter, QPointF(footLine.left(), footLine.top() + (foot - chip.height()) / 2), payment,
                 AppPalette::slate, AppPalette::softSurface, footParts.text.width());
  painter->setPen(AppPalette::ink);
  RowPainting::drawAmount(painter, footParts.amount, totalFont_, Qt::AlignRight | Qt::AlignVCenter, total);
  painter->restore();
}
