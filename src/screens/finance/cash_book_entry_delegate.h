#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one cash-book entry as its card: the arrow in a tinted square (down
// and red for expense, up and green for income), the category as title, the
// description wrapped under it, the date, and the amount at the right in the
// kind's colour. Cards stand 10 apart; the last leaves room under it for the
// floating add button.
class CashBookEntryDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CashBookEntryDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  struct Layout {
    QRect card;
    QRect badge;
    QRect title;
    QRect description;
    QRect date;
    QRect amount;
  };
  // Where each part goes in a row `width` wide starting at `top`.
  Layout _layout(const QModelIndex& index, int left, int top, int width) const;
  static int _rowWidth(const QStyleOptionViewItem& option);

  QFont _titleFont;
  QFont _descriptionFont;
  QFont _dateFont;
  QFont _amountFont;
  // Measured once rather than for every row the view lays out or paints.
  QFontMetrics _titleMetrics;
  QFontMetrics _descriptionMetrics;
  QFontMetrics _amountMetrics;
  int _dateHeight;
  QPixmap _up;
  QPixmap _down;
};
