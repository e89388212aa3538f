/*
 * Sizes and paints rows of the report's transaction list from one layout() computation, so
 * sizeHint and paint agree on where each line sits. layout stacks an optional divider band above
 * the top line (invoice and time) and the bottom line (method chip and total), using fixed
 * paddings and line heights measured once from the fonts. paint reads each row's texts and colour
 * from the model's roles, fits the invoice into what the time leaves and the chip into what the
 * total leaves, and restores the painter afterwards.
 */
#include "screens/sales/report_transaction_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "screens/sales/report_transaction_model.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/row_painting.h"

namespace {

// The gap between two entries, with the one-pixel divider in its middle.
constexpr int kGapAbove = 10;
constexpr int kGapBelow = 10;
constexpr int kDivider = 1;
constexpr int kPadY = 2;
constexpr int kLineSpacing = 6;
constexpr int kChipPadX = 10;
constexpr int kChipPadY = 3;
constexpr double kChipRadius = 8;

}  // namespace

ReportTransactionDelegate::ReportTransactionDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      invoiceFont_(AppTheme::font(14, QFont::Bold)),
      timeFont_(AppTheme::font(12.5, QFont::Medium)),
      chipFont_(AppTheme::font(11.5, QFont::DemiBold)),
      totalFont_(AppTheme::font(14, QFont::Bold)),
      topLineHeight_(std::max(QFontMetrics(invoiceFont_).height(), QFontMetrics(timeFont_).height())),
      bottomLineHeight_(std::max(QFontMetrics(chipFont_).height() + 2 * kChipPadY, QFontMetrics(totalFont_).height())) {}

ReportTransactionDelegate::Layout ReportTransactionDelegate::layout(int row, QPoint at, int width) const {
  Layout l;
  int y = at.y();
  // Example with a top line of 18 and a bottom line of 22: row 0 is 2 + 18 + 6 + 22 + 2 = 50 high;
  // later rows add 10 + 1 + 10 above, for 71.
  if (row > 0) {
    l.divider = QRect(at.x(), y + kGapAbove, width, kDivider);
    y = l.divider.bottom() + 1 + kGapBelow;
  }
  l.topLine = QRect(at.x(), y + kPadY, width, topLineHeight_);
  l.bottomLine = QRect(at.x(), l.topLine.bottom() + 1 + kLineSpacing, width, bottomLineHeight_);
  l.entry = QRect(at.x(), at.y(), width, l.bottomLine.bottom() + 1 + kPadY - at.y());
  return l;
}

QSize ReportTransactionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Only the size matters here, so the layout is placed at the origin; the height still depends on
  // whether the row has a divider.
  return layout(index.row(), {}, option.rect.width()).entry.size();
}

void ReportTransactionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  // The state is saved so antialiasing and pens set here do not leak into other rows.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const Layout l = layout(index.row(), option.rect.topLeft(), option.rect.width());
  if (!l.divider.isEmpty()) painter->fillRect(l.divider, AppPalette::border);

  // The time takes its width at the right; the invoice yields.
  const QRect& topLine = l.topLine;
  const QString time = index.data(ReportTransactionModel::TimeRole).toString();
  const int timeWidth = RowPainting::textWidth(timeFont_, time);
  painter->setPen(AppPalette::muted);
  RowPainting::drawElided(painter, QRect(topLine.right() + 1 - timeWidth, topLine.top(), timeWidth, topLine.height()),
                          timeFont_, Qt::AlignRight | Qt::AlignVCenter, time);
  // The invoice gets what the time leaves, less an 8-pixel gap, and never a negative width.
  const int invoiceWidth = std::max(0, topLine.width() - timeWidth - 8);
  painter->setPen(AppPalette::ink);
  // Invoices of one day differ only in their last digits: a long one loses
  // its middle, never its tail.
  RowPainting::drawElided(painter, QRect(topLine.left(), topLine.top(), invoiceWidth, topLine.height()), invoiceFont_,
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(ReportTransactionModel::InvoiceRole).toString(),
                          Qt::ElideMiddle);

  const QRect& bottomLine = l.bottomLine;
  const QString total = index.data(ReportTransactionModel::TotalRole).toString();
  // The total is placed at the right with an 8-pixel gap; parts.text is the space left of it.
  const RowPainting::AmountLine parts = RowPainting::amountAtRight(bottomLine, totalFont_, total, 8);
  painter->setPen(AppPalette::ink);
  RowPainting::drawAmount(painter, parts.amount, totalFont_, Qt::AlignRight | Qt::AlignVCenter, total);
  const QString method = index.data(ReportTransactionModel::MethodLabelRole).toString();
  const QColor colour = index.data(ReportTransactionModel::MethodColourRole).value<QColor>();
  const RowPainting::Chip chip{chipFont_, QMargins(kChipPadX, kChipPadY, kChipPadX, kChipPadY), kChipRadius, {}, 0};
  const int chipHeight = chip.size(method).height();
  // The chip is centred vertically in the bottom line and limited to the width left of the total.
  chip.paint(painter, QPointF(bottomLine.left(), bottomLine.top() + (bottomLine.height() - chipHeight) / 2.0), method,
             colour, AppPalette::withOpacity(colour, 0.12), parts.text.width());
  painter->restore();
}
