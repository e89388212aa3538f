#pragma once

#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one entry of the daily report's transaction list: the invoice in
// bold with the time at the right, under it the method's chip in its colour
// and the grand total; entries after the first sit under a divider. One
// layout places every part, for the size as for the painting.
class ReportTransactionDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ReportTransactionDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // The lines of one entry; what stands on a line is split across it as it is painted.
  struct Layout {
    QRect divider;  // empty for the first entry
    QRect topLine;
    QRect bottomLine;
    QRect entry;  // the whole row, the divider's gap with it
  };
  // Where each line of entry `row` goes in a row `width` wide at `at`.
  Layout layout(int row, QPoint at, int width) const;

  QFont invoiceFont_;
  QFont timeFont_;
  QFont chipFont_;
  QFont totalFont_;
  // Measured once: the view asks every row for its size before it paints any.
  int topLineHeight_;
  int bottomLineHeight_;
};
