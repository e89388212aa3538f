#pragma once

class ButtonRowListView;
class QModelIndex;

// How assistive technology sees a ButtonRowListView: a list whose items are
// its rows, named by the model's accessible text, each holding its painted
// buttons as push buttons with their labels, their place on screen, a
// disabled state while the row takes no input and a "Press" action that
// does what a click does. The view tells it of its changes.
namespace ButtonRowListAccessible {
// Once; the view does it when it is made.
void install();
// The rows are about to change in number or meaning: their interfaces go.
void forgetRows(ButtonRowListView* view);
// Rows `first` to `last` show new data (a label, whether they take input).
void rowsChanged(ButtonRowListView* view, int first, int last);
// The keyboard moved to `button` of the row at `index` (-1: the row itself).
void focusMoved(ButtonRowListView* view, const QModelIndex& index, int button);
}  // namespace ButtonRowListAccessible
