/*
 * Paints each history sale as a card and sizes its row for a list view whose rows wrap into
 * columns. columnsAt splits the view's layout width into equal cards and gives each row the span
 * from its card's start to the next card. layout places every part of one card for a given origin
 * and width, and sizeHint, cardRect and paint all go through it, so measured and painted positions
 * agree. All text comes from HistorySaleModel roles; the fonts, both chips and the receipt pixmap
 * are built once in the constructor.
 */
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

// Pixel sizes: the card's inner padding, the gap between stacked parts, the icon square, the gap
// from icon to titles, between invoice and date, and between an item's text and its amount;
// kRadius rounds the card's corners.
constexpr int kPad = 14;
constexpr int kSpacing = 10;
constexpr int kIcon = 40;
constexpr int kHeadGap = 12;
constexpr int kTitleSpacing = 2;
constexpr int kLineGap = 8;
constexpr double kRadius = 16;

// A grid's cells share one height for their column count, whatever each
// card holds; one column's cards are as tall as their content (0).
int cellHeight(int columns) { return columns >= 3 ? 286 : columns == 2 ? 306 : 0; }

// The full line height of the font (ascent plus descent plus one), as one text line needs it.
int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

}  // namespace

// The receipt pixmap is half the icon square (20 px) and is drawn centred in it.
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
  // Only the "further items" line is italic.
  moreFont_.setItalic(true);
  // The status chip gets no pixmap; the payment chip gets the payments icon at 15 px.
  status_ = {AppTheme::font(11.5, QFont::DemiBold), QMargins(10, 3, 10, 3), 8, {}, 0};
  payment_ = {AppTheme::font(12, QFont::DemiBold), QMargins(8, 4, 10, 4), 9,
              AppIcons::pixmap(QStringLiteral("payments"), AppPalette::slate, 15), 6};
}

int HistorySaleDelegate::layoutWidth(const QAbstractItemView* view) {
  // As the list works it out before laying its rows out.
  const QStyle* style = view->style();
  const QScrollBar* bar = view->verticalScrollBar();
  int width = view->maximumViewportSize().width();
  // Room for the bar is kept only when it appears as needed and does not overlap the content; the
  // frame counts only when the style frames the contents alone.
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
  // A viewport already narrower than the computed width wins.
  return std::min(width, view->viewport()->width());
}

int HistorySaleDelegate::viewWidth(const QStyleOptionViewItem& option) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  // Without a view behind the option, the row's own rectangle sets the width.
  return view ? layoutWidth(view) : option.rect.width();
}

HistorySaleDelegate::Columns HistorySaleDelegate::columnsAt(int row, int viewportWidth) const {
  // Clamped to one column so the modulo and division never see zero; the card width is held at
  // least 1.
  const int columns = std::max(1, grid_.columns);
  const int column = row % columns;
  // Example: width 800, padding 16, gap 12, three columns give cards (800-32-24)/3 = 248 wide at
  // left 16, 276 and 536; rows span 0-276, 276-536 and 536-799.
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
  // The head is as tall as the tallest of the icon, the two title lines and a status badge with
  // empty text.
  return std::max({kIcon, lineHeight(invoiceFont_) + kTitleSpacing + lineHeight(dateFont_), status_.size({}).height()});
}

HistorySaleDelegate::Layout HistorySaleDelegate::layout(const QModelIndex& index, QPoint at, int width) const {
  Layout l;
  // Only the left, top and width of this rectangle are used; y runs down from its top.
  const QRect inside(at.x() + kPad, at.y() + kPad, std::max(0, width - 2 * kPad), 0);

  // The head: icon, invoice over date, status badge.
  const int head = headHeight();
  l.icon = QRect(inside.left(), inside.top(), kIcon, kIcon);
  const QString invoice = index.data(HistorySaleModel::InvoiceRole).toString();
  const QString date = index.data(HistorySaleModel::DateRole).toString();
  const int titlesLeft = l.icon.right() + 1 + kHeadGap;
  // A status outside the table comes as the server wrote it: its badge takes
  // at most half the head beside the icon, its text elided.
  QSize badge = status_.size(index.data(HistorySaleModel::StatusLabelRole).toString());
  // Example: with 300 px from the titles to the right edge and a gap of 12, the badge is held to
  // at most 144 px.
  badge.setWidth(std::min(badge.width(), std::max(0, inside.right() + 1 - titlesLeft - kHeadGap) / 2));
  const int besideBadge = std::max(0, inside.right() + 1 - badge.width() - kHeadGap - titlesLeft);
  // The two title lines share the head's height, each text centred in its half.
  const int invoiceHeight = lineHeight(invoiceFont_);
  const int dateHeight = lineHeight(dateFont_);
  // Spare head height is split between the two lines, the date taking the odd pixel.
  const int extra = head - invoiceHeight - kTitleSpacing - dateHeight;
  l.invoice = QRect(titlesLeft, inside.top(), besideBadge, invoiceHeight + extra / 2);
  l.date = QRect(titlesLeft, l.invoice.bottom() + 1 + kTitleSpacing, besideBadge, dateHeight + extra - extra / 2);
  l.status = QRectF(QPointF(inside.right() + 1 - badge.width(), inside.top()), badge);
  // An invoice too long to stand beside the badge takes the head's whole
  // width, and the badge moves down beside the shorter date, when the date
  // leaves it the room.
  if (RowPainting::textWidth(invoiceFont_, invoice) > besideBadge &&
      RowPainting::textWidth(dateFont_, date) <= besideBadge) {
    l.invoice.setWidth(std::max(0, inside.right() + 1 - titlesLeft));
    // The moved badge is centred on the date line's height.
    l.status.moveTop(l.date.top() + (l.date.height() - badge.height()) / 2.0);
  }

  // y marks the running bottom of the placed parts, from the head down.
  int y = inside.top() + head + kSpacing;
  l.headRule = QRect(inside.left(), y, inside.width(), 1);
  y += 1;

  const QStringList lines = index.data(HistorySaleModel::ItemLinesRole).toStringList();
  if (!lines.isEmpty()) {
    const QStringList totals = index.data(HistorySaleModel::ItemTotalsRole).toStringList();
    // Item rows fit the taller of the text and amount fonts.
    const int height = std::max(lineHeight(lineFont_), lineHeight(lineTotalFont_));
    for (int i = 0; i < lines.size(); ++i) {
      y += kSpacing;
      // totals.value(i) gives an empty amount when there are fewer totals than lines.
      l.items.append(RowPainting::amountAtRight(QRect(inside.left(), y, inside.width(), height), lineTotalFont_,
                                                totals.value(i), kLineGap));
      y += height;
    }
    // The "further items" row appears only when the model gives it text.
    if (!index.data(HistorySaleModel::MoreItemsRole).toString().isEmpty()) {
      y += kSpacing;
      l.more = QRect(inside.left(), y, inside.width(), lineHeight(moreFont_));
      y += lineHeight(moreFont_);
    }
    y += kSpacing;
    l.itemsRule = QRect(inside.left(), y, inside.width(), 1);
    y += 1;
  }

  // The foot sits at the card's bottom: a grid cell may be taller than the content.
  const QString payment = index.data(HistorySaleModel::PaymentRole).toString();
  const QSize chip = payment_.size(payment);
  const int foot = std::max(chip.height(), lineHeight(totalFont_));
  // The content's height, measured from the card's top rather than the view's origin.
  const int content = y + kSpacing + foot + kPad - at.y();
  // Example: two columns give a height of at least 306 even if the content needs 250; one column
  // uses the content height, as cellHeight gives 0.
  l.card = QRect(at.x(), at.y(), width, std::max(content, cellHeight(std::max(1, grid_.columns))));
  // The foot is placed up from the card's bottom, so any extra cell height falls between the items
  // and the foot.
  const QRect footLine(inside.left(), l.card.bottom() + 1 - kPad - foot, inside.width(), foot);
  l.foot = RowPainting::amountAtRight(footLine, totalFont_, index.data(HistorySaleModel::TotalRole).toString(), kLineGap);
  l.payment = QPointF(footLine.left(), footLine.top() + (foot - chip.height()) / 2);
  return l;
}

QSize HistorySaleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int columns = std::max(1, grid_.columns);
  // Grid rows, rounded up: seven sales in three columns make three rows.
  const int rows = (index.model()->rowCount(index.parent()) + columns - 1) / columns;
  const int gridRow = index.row() / columns;
  const Columns c = columnsAt(index.row(), viewWidth(option));
  // The first grid row also carries the top padding and the last the bottom padding; the others
  // add rowGap below. The card is laid out at the origin just to get its height.
  const int height = (gridRow == 0 ? grid_.padding : 0) + layout(index, {}, c.cardWidth).card.height() +
                     (gridRow == rows - 1 ? grid_.padding : grid_.rowGap);
  return {c.width, height};
}

QRect HistorySaleDelegate::cardRect(const QRect& rect, const QModelIndex& index, int viewportWidth) const {
  const Columns c = columnsAt(index.row(), viewportWidth);
  // Cards in the first grid row are pushed down by the top padding that sizeHint added.
  const int top = index.row() < std::max(1, grid_.columns) ? grid_.padding : 0;
  return layout(index, QPoint(rect.left() + c.cardLeft, rect.top() + top), c.cardWidth).card;
}

void HistorySaleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const int viewportWidth = viewWidth(option);
  const Columns c = columnsAt(index.row(), viewportWidth);
  const int top = index.row() < std::max(1, grid_.columns) ? grid_.padding : 0;
  const Layout l = layout(index, QPoint(option.rect.left() + c.cardLeft, option.rect.top() + top), c.cardWidth);
  // The focused row's card gets the primary colour on its border.
  const bool focused = option.state.testFlag(QStyle::State_HasFocus);
  RowPainting::box(painter, l.card, AppPalette::white, focused ? AppPalette::primary : AppPalette::border, kRadius);

  RowPainting::box(painter, l.icon, AppPalette::primaryTint, Qt::transparent, kIcon / 4);
  RowPainting::centred(painter, l.icon, receipt_);
  const QColor statusColour = index.data(HistorySaleModel::StatusColourRole).value<QColor>();
  status_.paint(painter, l.status.topLeft(), index.data(HistorySaleModel::StatusLabelRole).toString(), statusColour,
                AppPalette::withOpacity(statusColour, 0.10), int(l.status.width()));
  painter->setPen(AppPalette::ink);
  // Invoices of one day differ only in their last digits: a long one loses
  // its middle, never its tail.
  RowPainting::drawElided(painter, l.invoice, invoiceFont_, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(HistorySaleModel::InvoiceRole).toString(), Qt::ElideMiddle);
  painter->setPen(AppPalette::muted);
  RowPainting::drawElided(painter, l.date, dateFont_, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(HistorySaleModel::DateRole).toString());
  painter->fillRect(l.headRule, AppPalette::border);

  const QStringList lines = index.data(HistorySaleModel::ItemLinesRole).toStringList();
  const QStringList totals = index.data(HistorySaleModel::ItemTotalsRole).toStringList();
  painter->setPen(AppPalette::inkSoft);
  for (int i = 0; i < l.items.size() && i < lines.size(); ++i) {
    RowPainting::drawAmount(painter, l.items[i].amount, lineTotalFont_, Qt::AlignRight | Qt::AlignVCenter,
                            totals.value(i));
    RowPainting::drawElided(painter, l.items[i].text, lineFont_, Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
  }
  if (!l.more.isEmpty()) {
    painter->setFont(moreFont_);
    painter->setPen(AppPalette::muted);
    painter->drawText(l.more, Qt::AlignLeft | Qt::AlignVCenter, index.data(HistorySaleModel::MoreItemsRole).toString());
  }
  if (!l.itemsRule.isEmpty()) painter->fillRect(l.itemsRule, AppPalette::border);

  payment_.paint(painter, l.payment, index.data(HistorySaleModel::PaymentRole).toString(), AppPalette::slate,
                 AppPalette::softSurface, l.foot.text.width());
  painter->setPen(AppPalette::ink);
  RowPainting::drawAmount(painter, l.foot.amount, totalFont_, Qt::AlignRight | Qt::AlignVCenter,
                          index.data(HistorySaleModel::TotalRole).toString());
  // Restores the painter state saved at the start, undoing pen, font and antialiasing for the
  // view.
  painter->restore();
}
