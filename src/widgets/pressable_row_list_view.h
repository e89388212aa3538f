#pragma once

#include "widgets/row_list_view.h"

// A row list whose rows each do one thing, as a tappable card does: a click
// on a row, Enter or Space on the current row, and the accessibility layer's
// action on the row's item all emit rowPressed. Rows are never shown
// selected: the only selection the view takes is the layer's action, which
// it turns into the press and clears. The view takes focus (Tab, a click);
// its delegate shows the current row while it has it (State_HasFocus).
class PressableRowListView : public RowListView {
  Q_OBJECT

 public:
  explicit PressableRowListView(const QString& accessibleName, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

 signals:
  void rowPressed(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
};
