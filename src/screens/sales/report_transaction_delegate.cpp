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
      bottomLineHeight_(std::max(QFontMetrics(chipFont_).height() + 2 * kChipPadY, QFontMetrics(totalFont_).height())),
      entryHeight_(kPadY + topLineHeight_ + kLineSpacing + bottomLineHeight_ + kPadY) {}

QSize ReportTransactionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int gap = index.row() > 0 ? kGapAbove + kDivider + kGapBelow : 0;
  return {option.rect.width(), gap + entryHeight_};
}

void ReportTransactionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QRect area = option.rect;
  if (index.row() > 0) {
    painter->fillRect(QRect(area.left(), area.top() + kGapAbove, area.width(), kDivider), AppPalette::border);
    area.setTop(area.top() + kGapAbove + kDivider + kGapBelow);
  }
  area.adjust(0, kPadY, 0, -kPadY);

  const int top = topLineHeight_;
  const QRect topLine(area.left(), area.top(), area.width(), top);
  const QString time = index.data(ReportTransactionModel::TimeRole).toString();
  const int timeWidth = RowPainting::textWidth(timeFont_, time);
  painter->setPen(AppPalette::muted);
  RowPainting::drawElided(painter, QRect(topLine.right() + 1 - timeWidth, topLine.top(), timeWidth, top), timeFont_,
                          Qt::AlignRight | Qt::AlignVCenter, time);
  const int invoiceWidth = std::max(0, topLine.width() - timeWidth - 8);
  painter->setPen(AppPalette::ink);
  // Invoices of one day differ only in their last digits: a long one loses
  // its middle, never its tail.
  RowPainting::drawElided(painter, QRect(topLine.left(), topLine.top(), invoiceWidth, top), invoiceFont_,
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(ReportTransactionModel::InvoiceRole).toString(),
                          Qt::ElideMiddle);

  const QRect bottomLine(area.left(), topLine.bottom() + 1 + kLineSpacing, area.width(), bottomLineHeight_);
  const QString total = index.data(ReportTransactionModel::TotalRole).toString();
  const RowPainting::AmountLine parts = RowPainting::amountAtRight(bottomLine, totalFont_, total, 8);
  painter->setPen(AppPalette::ink);
  RowPainting::drawAmount(painter, parts.amount, totalFont_, Qt::AlignRight | Qt::AlignVCenter, total);
  const QString method = index.data(ReportTransactionModel::MethodLabelRole).toString();
  const QColor colour = index.data(ReportTransactionModel::MethodColourRole).value<QColor>();
  const RowPainting::Chip chip{chipFont_, QMargins(kChipPadX, kChipPadY, kChipPadX, kChipPadY), kChipRadius, {}, 0};
  const int chipHeight = chip.size(method).height();
  chip.paint(painter, QPointF(bottomLine.left(), bottomLine.top() + (bottomLine.height() - chipHeight) / 2.0), method,
             colour, AppPalette::withOpacity(colour, 0.12), parts.text.width());
  painter->restore();
}
