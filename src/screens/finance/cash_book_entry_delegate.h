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
  Layout layout(const QModelIndex& index, int left, int top, int width) const;
  static int rowWidth(const QStyleOptionViewItem& option);

  QFont titleFont_;
  QFont descriptionFont_;
  QFont dateFont_;
  QFont amountFont_;
  // Measured once rather than for every row the view lays out or paints.
  QFontMetrics titleMetrics_;
  QFontMetrics descriptionMetrics_;
  int amountHeight_;
  int dateHeight_;
  QPixmap up_;
  QPixmap down_;
};
