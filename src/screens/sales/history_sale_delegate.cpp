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
      _grid(grid),
      _invoiceFont(AppTheme::font(14.5, QFont::Bold)),
      _dateFont(AppTheme::font(12.5)),
      _lineFont(AppTheme::font(13)),
      _lineTotalFont(AppTheme::font(13, QFont::Medium)),
      _moreFont(AppTheme::font(12.5)),
      _totalFont(AppTheme::font(15.5, QFont::Bold)),
      _receipt(AppIcons::pixmap(QStringLiteral("receipt_long"), AppPalette::primary, kIcon / 2)) {
  _moreFont.setItalic(true);
  _status = {AppTheme::font(11.5, QFont::DemiBold), QMargins(10, 3, 10, 3), 8, {}, 0};
  _payment = {AppTheme::font(12, QFont::DemiBold), QMargins(8, 4, 10, 4), 9,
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

int HistorySaleDelegate::_viewWidth(const QStyleOptionViewItem& option) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  return view ? layoutWidth(view) : option.rect.width();
}

HistorySaleDelegate::Columns HistorySaleDelegate::_columns(int row, int viewportWidth) const {
  const int columns = std::max(1, _grid.columns);
  const int column = row % columns;
  const int cardWidth = std::max(1, (viewportWidth - 2 * _grid.padding - (columns - 1) * _grid.gap) / columns);
  const auto left = [&](int c) { return _grid.padding + c * (cardWidth + _grid.gap); };
  // A row spans from its card's left edge to the next card's, the outer
  // margins going to the first and last column; the last stops a pixel
  // short of the width, as a row that reaches the edge wraps.
  const int start = column == 0 ? 0 : left(column);
  const int end = column == columns - 1 ? std::max(viewportWidth - 1, left(column) + cardWidth) : left(column + 1);
  return {cardWidth, left(column) - start, end - start};
}

int HistorySaleDelegate::_headHeight() const {
  return std::max({kIcon, lineHeight(_invoiceFont) + kTitleSpacing + lineHeight(_dateFont), _status.size({}).height()});
}

int HistorySaleDelegate::_cardHeight(const QModelIndex& index) const {
  if (_grid.cellHeight > 0) return _grid.cellHeight;
  int height = kPad + _headHeight() + kSpacing + 1;
  const int lines = int(index.data(HistorySaleModel::ItemLinesRole).toStringList().size());
  if (lines > 0) {
    height += lines * (kSpacing + std::max(lineHeight(_lineFont), lineHeight(_lineTotalFont)));
    if (!index.data(HistorySaleModel::MoreItemsRole).toString().isEmpty()) height += kSpacing + lineHeight(_moreFont);
    height += kSpacing + 1;
  }
  const int foot = std::max(_payment.size({}).height(), lineHeight(_totalFont));
  return height + kSpacing + foot + kPad;
}

QSize HistorySaleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int columns = std::max(1, _grid.columns);
  const int rows = (index.model()->rowCount(index.parent()) + columns - 1) / columns;
  const int gridRow = index.row() / columns;
  const int height = (gridRow == 0 ? _grid.padding : 0) + _cardHeight(index) +
                     (gridRow == rows - 1 ? _grid.padding : _grid.rowGap);
  return {_columns(index.row(), _viewWidth(option)).width, height};
}

QRect HistorySaleDelegate::cardRect(const QRect& rect, const QModelIndex& index, int viewportWidth) const {
  const Columns c = _columns(index.row(), viewportWidth);
  const int top = index.row() < std::max(1, _grid.columns) ? _grid.padding : 0;
  return {rect.left() + c.cardLeft, rect.top() + top, c.cardWidth, _cardHeight(index)};
}

void HistorySaleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRect card = cardRect(option.rect, index, _viewWidth(option));
  const bool focused = option.state.testFlag(QStyle::State_HasFocus);
  RowPainting::box(painter, card, AppPalette::white, focused ? AppPalette::primary : AppPalette::border, kRadius);
  const QRect inside = card.adjusted(kPad, kPad, -kPad, -kPad);

  // The head: icon, invoice over date, status badge.
  const int head = _headHeight();
  const QRect icon(inside.left(), inside.top(), kIcon, kIcon);
  RowPainting::box(painter, icon, AppPalette::primaryTint, Qt::transparent, kIcon / 4);
  RowPainting::centred(painter, icon, _receipt);
  const QString status = index.data(HistorySaleModel::StatusLabelRole).toString();
  const QColor statusColour = index.data(HistorySaleModel::StatusColourRole).value<QColor>();
  const QSize badge = _status.size(status);
  _status.paint(painter, QPointF(inside.right() + 1 - badge.width(), inside.top()), status, statusColour,
                AppPalette::withOpacity(statusColour, 0.10));
  const int titlesLeft = icon.right() + 1 + kHeadGap;
  const int titlesWidth = std::max(0, inside.right() + 1 - badge.width() - kHeadGap - titlesLeft);
  // The two title lines share the head's height, each text centred in its half.
  const int invoiceHeight = lineHeight(_invoiceFont);
  const int dateHeight = lineHeight(_dateFont);
  const int extra = head - invoiceHeight - kTitleSpacing - dateHeight;
  const QRect invoiceLine(titlesLeft, inside.top(), titlesWidth, invoiceHeight + extra / 2);
  const QRect dateLine(titlesLeft, invoiceLine.bottom() + 1 + kTitleSpacing, titlesWidth, dateHeight + extra - extra / 2);
  painter->setFont(_invoiceFont);
  painter->setPen(AppPalette::ink);
  painter->drawText(invoiceLine, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(_invoiceFont).elidedText(index.data(HistorySaleModel::InvoiceRole).toString(),
                                                          Qt::ElideRight, titlesWidth));
  painter->setFont(_dateFont);
  painter->setPen(AppPalette::muted);
  painter->drawText(dateLine, Qt::AlignLeft | Qt::AlignVCenter, index.data(HistorySaleModel::DateRole).toString());

  int y = inside.top() + head + kSpacing;
  painter->fillRect(QRect(inside.left(), y, inside.width(), 1), AppPalette::border);
  y += 1;

  const QStringList lines = index.data(HistorySaleModel::ItemLinesRole).toStringList();
  if (!lines.isEmpty()) {
    const QStringList totals = index.data(HistorySaleModel::ItemTotalsRole).toStringList();
    const int height = std::max(lineHeight(_lineFont), lineHeight(_lineTotalFont));
    const QFontMetrics nameMetrics(_lineFont);
    const QFontMetrics totalMetrics(_lineTotalFont);
    painter->setPen(AppPalette::inkSoft);
    for (int i = 0; i < lines.size(); ++i) {
      y += kSpacing;
      const QRect line(inside.left(), y, inside.width(), height);
      const QString total = totals.value(i);
      painter->setFont(_lineTotalFont);
      painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, total);
      const int nameWidth = std::max(0, line.width() - totalMetrics.horizontalAdvance(total) - kLineGap);
      painter->setFont(_lineFont);
      painter->drawText(QRect(line.left(), line.top(), nameWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                        nameMetrics.elidedText(lines[i], Qt::ElideRight, nameWidth));
      y += height;
    }
    if (const QString more = index.data(HistorySaleModel::MoreItemsRole).toString(); !more.isEmpty()) {
      y += kSpacing;
      painter->setFont(_moreFont);
      painter->setPen(AppPalette::muted);
      painter->drawText(QRect(inside.left(), y, inside.width(), lineHeight(_moreFont)), Qt::AlignLeft | Qt::AlignVCenter,
                        more);
      y += lineHeight(_moreFont);
    }
    y += kSpacing;
    painter->fillRect(QRect(inside.left(), y, inside.width(), 1), AppPalette::border);
  }

  // The foot sits at the card's bottom (a grid cell may be taller than its content).
  const QString payment = index.data(HistorySaleModel::PaymentRole).toString();
  const int foot = std::max(_payment.size(payment).height(), lineHeight(_totalFont));
  const QRect footLine(inside.left(), inside.bottom() + 1 - foot, inside.width(), foot);
  const QSize chip = _payment.size(payment);
  _payment.paint(painter, QPointF(footLine.left(), footLine.top() + (foot - chip.height()) / 2), payment,
                 AppPalette::slate, AppPalette::softSurface);
  painter->setFont(_totalFont);
  painter->setPen(AppPalette::ink);
  painter->drawText(footLine, Qt::AlignRight | Qt::AlignVCenter, index.data(HistorySaleModel::TotalRole).toString());
  painter->restore();
}
