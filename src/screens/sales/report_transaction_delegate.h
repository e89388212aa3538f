#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Paints one entry of the daily report's transaction list: the invoice in
// bold with the time at the right, under it the method's chip in its colour
// and the grand total; entries after the first sit under a divider.
class ReportTransactionDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ReportTransactionDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QFont invoiceFont_;
  QFont timeFont_;
  QFont chipFont_;
  QFont totalFont_;
  // Measured once: every entry has the same height, and the view asks for
  // it of every row before it paints any.
  int topLineHeight_;
  int bottomLineHeight_;
  int entryHeight_;
};
