#include "widgets/pressable_row_list_view.h"

#include <QKeyEvent>
#include <QTimer>

PressableRowListView::PressableRowListView(const QString& accessibleName, QWidget* parent)
    : RowListView(accessibleName, parent) {
  setFocusPolicy(Qt::StrongFocus);
  // The layer's "Toggle" on an item selects it (there is no other way in);
  // mouse and keys select nothing (see selectionCommand).
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit rowPressed(index.row());
  });
}

void PressableRowListView::setModel(QAbstractItemModel* model) {
  RowListView::setModel(model);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected) {
    if (selected.isEmpty()) return;
    const int row = selected.indexes().constFirst().row();
    // Outside the selection model's own signal: the press may open a page
    // or rebuild the screen that holds this view.
    QTimer::singleShot(0, this, [this, row] {
      clearSelection();
      emit rowPressed(row);
    });
  });
}

void PressableRowListView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
    emit rowPressed(currentIndex().row());
    return;
  }
  RowListView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags PressableRowListView::selectionCommand(const QModelIndex&, const QEvent*) const {
  return QItemSelectionModel::NoUpdate;
}
