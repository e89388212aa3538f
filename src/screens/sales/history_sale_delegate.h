#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

class QAbstractItemView;

#include "widgets/row_painting.h"

// Paints one sale of the history as its card: the receipt icon in a tinted
// square, the invoice with the date under it and the status badge at the
// right; a divider; the first item lines with their subtotals and the count
// of further lines, then a divider; the payment chip and the grand total.
// Rows flow into `columns` columns across the view's width, `padding` from
// its edges and `gap` apart; the cards of a grid stand in cells of one fixed
// height for their column count (taller only if the content would not fit)
// with the payment row at their foot, one column's cards as tall as their
// content. One layout places every part, for the size as for the painting.
// A card shows the focus colour on its border while it is the current row
// of a focused view.
class HistorySaleDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  struct Grid {
    int columns = 1;
    int padding = 16;
    int gap = 12;
    int rowGap = 12;
  };

  explicit HistorySaleDelegate(Grid grid, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The card's rectangle inside the row's `rect`, in a view whose rows are
  // laid out `viewportWidth` wide (see layoutWidth).
  QRect cardRect(const QRect& rect, const QModelIndex& index, int viewportWidth) const;
  // The width a view's flow lays its rows out in: the list keeps room for
  // its vertical scroll bar whether or not the bar shows, and wraps a row
  // that would reach into it.
  static int layoutWidth(const QAbstractItemView* view);

 private:
  struct Columns {
    int cardWidth;
    int cardLeft;  // from the row's left edge
    int width;     // the row's
  };
  struct Layout {
    QRect card;
    QRect icon;
    QRect invoice;
    QRect date;
    QRectF status;
    QRect headRule;
    QList<RowPainting::AmountLine> items;
    QRect more;       // empty without further items
    QRect itemsRule;  // empty without item lines
    RowPainting::AmountLine foot;
    QPointF payment;  // the chip's top-left corner
  };
  // Where each part of the card goes, its top-left corner at `at`, `width` wide.
  Layout layout(const QModelIndex& index, QPoint at, int width) const;
  Columns columnsAt(int row, int viewportWidth) const;
  int headHeight() const;
  static int viewWidth(const QStyleOptionViewItem& option);

  Grid grid_;
  QFont invoiceFont_;
  QFont dateFont_;
  QFont lineFont_;
  QFont lineTotalFont_;
  QFont moreFont_;
  QFont totalFont_;
  RowPainting::Chip status_;
  RowPainting::Chip payment_;
  QPixmap receipt_;
};
