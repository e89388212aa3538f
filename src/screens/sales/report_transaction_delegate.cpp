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
      _invoiceFont(AppTheme::font(14, QFont::Bold)),
      _timeFont(AppTheme::font(12.5, QFont::Medium)),
      _chipFont(AppTheme::font(11.5, QFont::DemiBold)),
      _totalFont(AppTheme::font(14, QFont::Bold)),
      _invoiceMetrics(_invoiceFont),
      _timeMetrics(_timeFont),
      _chipMetrics(_chipFont),
      _topLineHeight(std::max(_invoiceMetrics.height(), _timeMetrics.height())),
      _bottomLineHeight(std::max(_chipMetrics.height() + 2 * kChipPadY, QFontMetrics(_totalFont).height())),
      _entryHeight(kPadY + _topLineHeight + kLineSpacing + _bottomLineHeight + kPadY) {}

QSize ReportTransactionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int gap = index.row() > 0 ? kGapAbove + kDivider + kGapBelow : 0;
  return {option.rect.width(), gap + _entryHeight};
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

  const int top = _topLineHeight;
  const QRect topLine(area.left(), area.top(), area.width(), top);
  const QString time = index.data(ReportTransactionModel::TimeRole).toString();
  const int timeWidth = _timeMetrics.horizontalAdvance(time);
  painter->setFont(_timeFont);
  painter->setPen(AppPalette::muted);
  painter->drawText(topLine, Qt::AlignRight | Qt::AlignVCenter, time);
  const int invoiceWidth = std::max(0, topLine.width() - timeWidth - 8);
  painter->setFont(_invoiceFont);
  painter->setPen(AppPalette::ink);
  painter->drawText(QRect(topLine.left(), topLine.top(), invoiceWidth, top), Qt::AlignLeft | Qt::AlignVCenter,
                    _invoiceMetrics.elidedText(index.data(ReportTransactionModel::InvoiceRole).toString(),
                                              Qt::ElideRight, invoiceWidth));

  const QRect bottomLine(area.left(), topLine.bottom() + 1 + kLineSpacing, area.width(),
                         _bottomLineHeight);
  const QString total = index.data(ReportTransactionModel::TotalRole).toString();
  painter->setFont(_totalFont);
  painter->setPen(AppPalette::ink);
  painter->drawText(bottomLine, Qt::AlignRight | Qt::AlignVCenter, total);
  const QString method = index.data(ReportTransactionModel::MethodLabelRole).toString();
  const QColor colour = index.data(ReportTransactionModel::MethodColourRole).value<QColor>();
  const RowPainting::Chip chip{_chipFont, QMargins(kChipPadX, kChipPadY, kChipPadX, kChipPadY), kChipRadius, {}, 0};
  const int chipHeight = chip.size(method).height();
  chip.paint(painter, QPointF(bottomLine.left(), bottomLine.top() + (bottomLine.height() - chipHeight) / 2.0), method,
             colour, AppPalette::withOpacity(colour, 0.12));
  painter->restore();
}
