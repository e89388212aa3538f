/*
 * Handles input for a list whose painted rows carry buttons. It tracks the hit under a left-button
 * press (pressed_), the hit under the pointer (hovered_), and the button the keyboard is on in the
 * current row (focusedButton_). Clicks, Enter/Space and the accessible Press action all end in
 * pressButton, which checks the button exists and the row takes input before emitting
 * buttonPressed. Model resets, insertions and removals drop the accessible row interfaces before
 * rows renumber; focus moves and data changes are passed on to ButtonRowListAccessible.
 */
#include "widgets/button_row_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

#include "widgets/button_row_list_accessible.h"

ButtonRowListView::ButtonRowListView(const QString& accessibleName, QWidget* parent)
    : FittedListView(accessibleName, parent) {
  // Called for every view; the install itself happens only once.
  ButtonRowListAccessible::install();
  // The keyboard's way to the rows' buttons.
  setFocusPolicy(Qt::StrongFocus);
  // Tracking on both the view and its viewport delivers moves with no mouse button held, which
  // hovering needs.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

QStringList ButtonRowListView::buttonLabels(const QModelIndex& index) const {
  return index.data(ButtonLabelsRole).toStringList();
}

bool ButtonRowListView::buttonsEnabled(const QModelIndex& index) const {
  const QVariant enabled = index.data(ButtonsEnabledRole);
  // A row whose model gives no value for the role counts as enabled.
  return !enabled.isValid() || enabled.toBool();
}

QRect ButtonRowListView::buttonRect(const QModelIndex& index, int button) const {
  // Only a RowButtonsDelegate knows where it painted buttons; under any other delegate there are
  // none.
  const auto* delegate = qobject_cast<const RowButtonsDelegate*>(itemDelegateForIndex(index));
  if (!delegate || !index.isValid()) return {};
  QStyleOptionViewItem option;
  // The option is filled as for painting, with the row's visual rect, so the delegate's rects come
  // back in viewport coordinates.
  initViewItemOption(&option);
  option.rect = visualRect(index);
  const QList<QRect> rects = delegate->buttonRects(option, index);
  return button >= 0 && button < rects.size() ? rects[button] : QRect();
}

int ButtonRowListView::focusedButton(const QModelIndex& index) const {
  if (!hasFocus() || index != currentIndex()) return -1;
  // focusedButton_ can exceed the labels of a row with fewer buttons; that gives -1, meaning the
  // row itself. With focusedButton_ at 0 and no labels, the answer is -1.
  return focusedButton_ < buttonLabels(index).size() ? focusedButton_ : -1;
}

int ButtonRowListView::hoveredButton(const QModelIndex& index) const {
  return index.isValid() && index == hovered_.index ? hovered_.button : -1;
}

void ButtonRowListView::pressButton(const QModelIndex& index, int button) {
  // Each route to a press ends here; a missing button or a row that takes no input emits nothing.
  if (!index.isValid() || button < 0 || button >= buttonLabels(index).size() || !buttonsEnabled(index)) return;
  emit buttonPressed(index, button);
}

void ButtonRowListView::reset() {
  // Readers are told of the new rows by the reset below; the interfaces of
  // the old ones must be gone by then.
  ButtonRowListAccessible::forgetRows(this);
  pressed_ = {};
  hovered_ = {};
  // The keyboard starts again on the first button.
  focusedButton_ = 0;
  FittedListView::reset();
}

ButtonRowListView::Hit ButtonRowListView::buttonAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  if (!index.isValid()) return {};
  for (int i = 0, count = static_cast<int>(buttonLabels(index).size()); i < count; ++i)
    if (buttonRect(index, i).contains(pos)) return {index, i};
  // On a row but off its buttons: the row with button -1. Off every row: an invalid hit.
  return {index, -1};
}

void ButtonRowListView::setHovered(const Hit& hit) {
  // An unchanged hit skips the repaint and the cursor change.
  if (hit.index == hovered_.index && hit.button == hovered_.button) return;
  // Both the old and the new row repaint, so one loses its hover look and the other gains it.
  if (hovered_.index.isValid()) update(hovered_.index);
  hovered_ = hit;
  if (hovered_.index.isValid()) update(hovered_.index);
  // A pointing hand only over a button that takes input.
  const bool onButton = hit.button >= 0 && buttonsEnabled(hit.index);
  viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ButtonRowListView::mousePressEvent(QMouseEvent* event) {
  // Cleared on every press, so only a left press on an enabled button is completed by the next
  // release.
  pressed_ = {};
  if (event->button() == Qt::LeftButton) {
    const Hit hit = buttonAt(event->position().toPoint());
    if (hit.index.isValid()) setCurrentIndex(hit.index);
    if (hit.button >= 0) {
      setFocusedButton(hit.button);
      // A disabled button still takes the keyboard's ring but records no press.
      if (buttonsEnabled(hit.index)) pressed_ = hit;
    }
  }
  // The press is accepted without calling the base class, so its selection and drag handling do
  // not run.
  event->accept();
}

void ButtonRowListView::mouseReleaseEvent(QMouseEvent* event) {
  // Copied and cleared before the check, so no later release can complete this press.
  const Hit pressed = pressed_;
  pressed_ = {};
  event->accept();
  if (event->button() != Qt::LeftButton || !pressed.index.isValid()) return;
  const Hit hit = buttonAt(event->position().toPoint());
  // A press dragged off its button is no click, as with a real button.
  if (hit.index == pressed.index && hit.button == pressed.button) pressButton(hit.index, hit.button);
}

void ButtonRowListView::mouseMoveEvent(QMouseEvent* event) {
  setHovered(buttonAt(event->position().toPoint()));
  event->accept();
}

void ButtonRowListView::leaveEvent(QEvent* event) {
  setHovered({});
  FittedListView::leaveEvent(event);
}

void ButtonRowListView::keyPressEvent(QKeyEvent* event) {
  // From here on the keyboard's place is shown.
  window()->setAttribute(Qt::WA_KeyboardFocusChange);
  const QModelIndex current = currentIndex();
  const int count = current.isValid() ? static_cast<int>(buttonLabels(current).size()) : 0;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Wraps along the row: with 3 buttons, Right from 2 gives (2+1)%3 = 0, and Left from 0 gives
      // (0+2)%3 = 2. Adding count-1 rather than subtracting 1 keeps the sum non-negative.
      if (count > 0) setFocusedButton((focusedButton_ + (event->key() == Qt::Key_Right ? 1 : count - 1)) % count);
      revealCurrent();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A held key presses once, not on each repeat.
      if (!event->isAutoRepeat()) pressButton(current, focusedButton(current));
      event->accept();
      return;
    // Other keys, such as Up and Down, go to the base view, which may change the current row; that
    // row is then brought into view.
    default: FittedListView::keyPressEvent(event); revealCurrent();
  }
}

void ButtonRowListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  FittedListView::currentChanged(current, previous);
  // Each newly current row starts on its first button.
  focusedButton_ = 0;
  if (previous.isValid()) update(previous);
  if (current.isValid()) update(current);
  announceFocus();
}

void ButtonRowListView::focusInEvent(QFocusEvent* event) {
  FittedListView::focusInEvent(event);
  // Focus arriving with no current row picks the first row, so the keyboard has a place.
  if (!currentIndex().isValid() && model() && model()->rowCount(rootIndex()) > 0)
    setCurrentIndex(model()->index(0, modelColumn(), rootIndex()));
  if (currentIndex().isValid()) update(currentIndex());
  // Tabbing in lands on a row that may lie outside the page's view; a click
  // lands where the pointer is.
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) revealCurrent();
  announceFocus();
}

void ButtonRowListView::focusOutEvent(QFocusEvent* event) {
  FittedListView::focusOutEvent(event);
  if (currentIndex().isValid()) update(currentIndex());
}

void ButtonRowListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  FittedListView::dataChanged(topLeft, bottomRight, roles);
  // Called after the base view has handled the change, to tell readers of the changed rows.
  ButtonRowListAccessible::rowsChanged(this, topLeft.row(), bottomRight.row());
}

void ButtonRowListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  // Forgotten before the base updates, since row numbers after start shift.
  ButtonRowListAccessible::forgetRows(this);
  FittedListView::rowsInserted(parent, start, end);
}

void ButtonRowListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  ButtonRowListAccessible::forgetRows(this);
  // The press or hover may lie on a row about to go.
  pressed_ = {};
  hovered_ = {};
  FittedListView::rowsAboutToBeRemoved(parent, start, end);
}

void ButtonRowListView::setFocusedButton(int button) {
  if (button == focusedButton_) return;
  focusedButton_ = button;
  if (currentIndex().isValid()) update(currentIndex());
  announceFocus();
}

void ButtonRowListView::revealCurrent() {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !hasFocus()) return;
  // Walks up the parents to the first QScrollArea that holds a widget, and scrolls that page
  // rather than the list.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(w);
    if (!area || !area->widget()) continue;
    QRect shown = visualRect(current);
    // The focused button is shown when there is one, otherwise the whole row.
    if (const QRect button = buttonRect(current, focusedButton(current)); !button.isEmpty()) shown = button;
    const QPoint centre = viewport()->mapTo(area->widget(), shown.center());
    // The margins are half the shown size plus 8 on each side: an 80x32 button keeps 48 and 24
    // pixels around its centre in view.
    area->ensureVisible(centre.x(), centre.y(), shown.width() / 2 + 8, shown.height() / 2 + 8);
    return;
  }
}

void ButtonRowListView::announceFocus() {
  // Focus is announced only while the view has focus.
  if (hasFocus()) ButtonRowListAccessible::focusMoved(this, currentIndex(), focusedButton(currentIndex()));
}
