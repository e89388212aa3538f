#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>

#include "widgets/button_row_list_view.h"

// Paints one order of the board as its card: the reference with the time
// under it and the status badge at the right, the box of customer, phone
// and total lines, one line per item (its note under it in indigo, the
// quantity at the right), the payment badge, and the card's buttons side by
// side (the next step filled indigo, "Bayar" outlined green, "Batalkan"
// outlined red; greyed while the order's action runs). Cards stand 12
// apart.
class LaundryOrderDelegate : public RowButtonsDelegate {
  Q_OBJECT

 public:
  explicit LaundryOrderDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QList<QRect> buttonRects(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  struct Line {
    QRect label;
    QRect value;
  };
  struct ItemLine {
    QRect name;
    QRect note;
    QRect quantity;
  };
  struct Layout {
    QRect card;
    QRect ref;
    QRect time;
    QRect status;
    QRect info;
    QList<Line> lines;
    QList<ItemLine> items;
    QRect payment;
    QList<QRect> buttons;
  };
  // Where each part goes in a card `width` wide at (left, top).
  Layout layout(const QModelIndex& index, int left, int top, int width) const;

  QFont refFont_;
  QFont timeFont_;
  QFont badgeFont_;
  QFont labelFont_;
  QFont valueFont_;
  QFont totalFont_;
  QFont itemFont_;
  QFont noteFont_;
  QFont buttonFont_;
  QPixmap paidIcon_;
  QPixmap unpaidIcon_;
};
