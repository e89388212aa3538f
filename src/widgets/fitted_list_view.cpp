/*
 * Keeps the list's fixed height equal to the sum of its rows' heights, recomputed when a model is
 * set and whenever that model resets or gains or loses rows.
 */
#include "widgets/fitted_list_view.h"

#include <QAbstractItemModel>

FittedListView::FittedListView(const QString& accessibleName, QWidget* parent) : RowListView(accessibleName, parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Zero until a model is set.
  setFixedHeight(0);
}

void FittedListView::setModel(QAbstractItemModel* model) {
  // The old model's connections are dropped first, so a replaced model no longer refits this view.
  if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
  QListView::setModel(model);
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this, &FittedListView::fitToRows);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FittedListView::fitToRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FittedListView::fitToRows);
  }
  fitToRows();
}

void FittedListView::fitToRows() {
  QAbstractItemModel* rows = model();
  int height = 0;
  if (rows && itemDelegate()) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = 0, count = rows->rowCount(rootIndex()); row < count; ++row) {
      // Each row also counts the spacing above and below it; rows of 48 with spacing 2 add 52
      // each.
      height += itemDelegate()->sizeHint(option, rows->index(row, modelColumn(), rootIndex())).height() + spacing() * 2;
    }
  }
  setFixedHeight(height);
}
