/*
 * Sets up a QListView as a frameless, transparent, vertically scrolling list that selects, edits
 * and takes focus nowhere, named for the accessibility layer, with rows laid out again whenever
 * the width changes.
 */
#include "widgets/row_list_view.h"

RowListView::RowListView(const QString& accessibleName, QWidget* parent) : QListView(parent) {
  setAccessibleName(accessibleName);
  setFrameShape(QFrame::NoFrame);
  setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows follow the width (wrapped texts change their height).
  setResizeMode(QListView::Adjust);
  setFocusPolicy(Qt::NoFocus);
}
