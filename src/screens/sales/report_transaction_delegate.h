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
  int _entryHeight() const;

  QFont _invoiceFont;
  QFont _timeFont;
  QFont _chipFont;
  QFont _totalFont;
};
