/*
 * Makes ButtonRowListView visible to assistive technology through a factory that Qt asks when the
 * view needs an interface. ListAccessible stands for the view; the rows' RowAccessible interfaces
 * and their buttons' RowButtonAccessible interfaces are made only when asked for, registered with
 * QAccessible, and their ids cached by row or button number. A row or button keeps only the view
 * and its row number, and reads its name, rect and state from the view on each call. The view
 * keeps the numbers true by calling forgetRows before rows move, rowsChanged when their data
 * changes, and focusMoved when the keyboard moves.
 */
#include "widgets/button_row_list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include "widgets/button_row_list_view.h"

namespace {

// Uses the view's model column under its root index; an empty index when the view is gone or has
// no model.
QModelIndex indexOf(const ButtonRowListView* view, int row) {
  const QAbstractItemModel* model = view ? view->model() : nullptr;
  return model ? model->index(row, view->modelColumn(), view->rootIndex()) : QModelIndex();
}

// Accessibility wants screen coordinates, so the viewport rect is mapped to global ones. An empty
// rect stays empty, meaning the part has no place.
QRect onScreen(const ButtonRowListView* view, const QRect& inViewport) {
  if (inViewport.isEmpty()) return {};
  return QRect(view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

// A painted part of a row (the row itself, or one of its buttons): no
// object of its own, read from the view each time it is asked.
class RowPartAccessible : public QAccessibleInterface {
 public:
  // Stores a plain row number, which stays right only because the view forgets all row interfaces
  // before rows are inserted or removed.
  RowPartAccessible(ButtonRowListView* view, int row) : view_(view), row_(row) {}

  // A painted part has no QObject behind it.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  // Names come from the model, so setting one is ignored.
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  QModelIndex index() const { return indexOf(view_, row_); }
  // Offscreen when hidden or scrolled out of the page's view.
  QAccessible::State partState(const QRect& inViewport, bool disabled, bool focused) const {
    QAccessible::State s;
    // The QPointer is null once the view is deleted; the part then reports invalid.
    if (!view_) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.disabled = !view_->isEnabled() || disabled;
    s.focused = focused;
    // A hidden view marks its parts both invisible and offscreen. A shown view marks a part
    // offscreen only when its rect misses the viewport's visible region, for example a row
    // scrolled out of the page.
    if (!view_->isVisible()) {
      s.invisible = true;
      s.offscreen = true;
    } else if (!view_->viewport()->visibleRegion().intersects(inViewport)) {
      s.offscreen = true;
    }
    return s;
  }

  // A QPointer, so an interface that outlives its view reads null instead of a deleted widget.
  QPointer<ButtonRowListView> view_;
  int row_;
};

// Declared ahead because a button reports its row as parent.
class RowAccessible;

class RowButtonAccessible : public RowPartAccessible, public QAccessibleActionInterface {
 public:
  RowButtonAccessible(ButtonRowListView* view, int row, int button, RowAccessible* parent)
      : RowPartAccessible(view, row), button_(button), parent_(parent) {}

  // Valid while the row still has at least button_ + 1 labels.
  bool isValid() const override { return view_ && button_ < view_->buttonLabels(index()).size(); }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !view_) return {};
    return view_->buttonLabels(index()).value(button_);
  }
  QRect rect() const override { return view_ ? onScreen(view_, view_->buttonRect(index(), button_)) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    if (!view_) return partState({}, true, false);
    const QModelIndex at = index();
    // Disabled while the row's buttons take no input; focused when the keyboard is on this button
    // of the current row.
    return partState(view_->buttonRect(at, button_), !view_->buttonsEnabled(at), view_->focusedButton(at) == button_);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only the action interface is offered; every other type gets null.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    if (!view_) return {};
    QStringList names;
    // Press is listed only while the button is enabled; SetFocus is always listed.
    if (!state().disabled) names << pressAction();
    return names << setFocusAction();
  }
  void doAction(const QString& action) override {
    if (!view_) return;
    // A persistent index, so a queued press still finds its row if rows move first, and becomes
    // invalid (and is ignored by pressButton) if the row is removed.
    const QPersistentModelIndex at = index();
    if (action == pressAction()) {
      // Later, as a click's signal comes after the press: what it starts
      // may rebuild the rows, and this interface with them.
      QMetaObject::invokeMethod(
          view_,
          [view = view_, at, button = button_] {
            // The lambda holds its own QPointer copy, checked when the queued call runs.
            if (view) view->pressButton(at, button);
          },
          Qt::QueuedConnection);
    } else if (action == setFocusAction()) {
      // Puts keyboard focus on the view and makes this row current.
      view_->setFocus(Qt::OtherFocusReason);
      view_->setCurrentIndex(at);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  int button_;
  // The row that made this button; that row deletes its buttons' registered interfaces when it
  // goes.
  RowAccessible* parent_;
};

class RowAccessible : public RowPartAccessible {
 public:
  RowAccessible(ButtonRowListView* view, int row) : RowPartAccessible(view, row) {}
  ~RowAccessible() override {
    // Each button interface was registered by child(), so it is deleted through QAccessible by its
    // id.
    for (const QAccessible::Id id : std::as_const(buttons_)) QAccessible::deleteAccessibleInterface(id);
  }

  bool isValid() const override { return index().isValid(); }
  // The factory answers this query for the view with its ListAccessible.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  int childCount() const override { return view_ ? static_cast<int>(view_->buttonLabels(index()).size()) : 0; }
  // Made the first time a button is asked for, then registered; the id is cached so later asks
  // return the same interface.
  QAccessibleInterface* child(int button) const override {
    if (button < 0 || button >= childCount()) return nullptr;
    if (const auto found = buttons_.constFind(button); found != buttons_.cend())
      return QAccessible::accessibleInterface(*found);
    // child() is const, yet the new button must point back at this row, hence the const_cast.
    auto* made = new RowButtonAccessible(view_, row_, button, const_cast<RowAccessible*>(this));
    buttons_.insert(button, QAccessible::registerAccessibleInterface(made));
    return made;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0, count = childCount(); i < count; ++i)
      if (QAccessibleInterface* button = child(i); button && button->rect().contains(x, y)) return button;
    return nullptr;
  }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !view_) return {};
    const QModelIndex at = index();
    const QString name = at.data(Qt::AccessibleTextRole).toString();
    // Falls back to the display text when the model gives no accessible text.
    return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
  }
  QRect rect() const override { return view_ ? onScreen(view_, view_->visualRect(index())) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    if (!view_) return partState({}, true, false);
    const QModelIndex at = index();
    // The row counts as focused only when the keyboard is on it and not on one of its buttons
    // (focusedButton gives -1).
    return partState(view_->visualRect(at), false,
                     view_->hasFocus() && view_->currentIndex() == at && view_->focusedButton(at) < 0);
  }

  // The row's buttons told that their data changed.
  void announceChange() {
    // Only buttons already made are told: each gets a state-change event flagging disabled, since
    // whether the row takes input may have changed. The row then reports a name change.
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
      QAccessible::State changed;
      changed.disabled = true;
      QAccessibleStateChangeEvent event(QAccessible::accessibleInterface(it.value()), changed);
      QAccessible::updateAccessibility(&event);
    }
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }

 private:
  // Mutable because the cache is filled from the const child().
  mutable QHash<int, QAccessible::Id> buttons_;
};

QAccessibleInterface* RowButtonAccessible::parent() const { return parent_; }

// The view itself: its children are its rows rather than its viewport.
class ListAccessible : public QAccessibleWidget {
 public:
  // Registered with the List role.
  explicit ListAccessible(ButtonRowListView* view) : QAccessibleWidget(view, QAccessible::List) {}
  // Deletes every registered row interface, and with each row its button interfaces.
  ~ListAccessible() override { forget(); }

  int childCount() const override {
    const QAbstractItemModel* model = view()->model();
    // The children are the model's rows, not the viewport widget.
    return model ? model->rowCount(view()->rootIndex()) : 0;
  }
  QAccessibleInterface* child(int row) const override { return rowInterface(row); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The global point is mapped into the viewport before asking which row lies under it.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? rowInterface(index.row()) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!view()->hasFocus()) return nullptr;
    const QModelIndex current = view()->currentIndex();
    RowAccessible* row = current.isValid() ? rowInterface(current.row()) : nullptr;
    if (!row) return nullptr;
    const int button = view()->focusedButton(current);
    // With the keyboard on a button, that button's interface; otherwise the row's.
    return button >= 0 ? row->child(button) : row;
  }

  // Made on demand and cached by row, like the buttons inside a row.
  RowAccessible* rowInterface(int row) const {
    if (row < 0 || row >= childCount()) return nullptr;
    if (const auto found = rows_.constFind(row); found != rows_.cend())
      return static_cast<RowAccessible*>(QAccessible::accessibleInterface(*found));
    auto* made = new RowAccessible(view(), row);
    rows_.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
  }
  // Never makes an interface, so announcing a change touches only rows a reader has already asked
  // for.
  RowAccessible* cachedRow(int row) const {
    const auto found = rows_.constFind(row);
    return found == rows_.cend() ? nullptr : static_cast<RowAccessible*>(QAccessible::accessibleInterface(*found));
  }
  void forget() {
    // rows_ is emptied first, so the hash holds no id of an interface while it is being deleted.
    const QHash<int, QAccessible::Id> rows = std::exchange(rows_, {});
    for (const QAccessible::Id id : rows) QAccessible::deleteAccessibleInterface(id);
  }

 private:
  // The factory builds this class only for a ButtonRowListView, so the cast holds.
  ButtonRowListView* view() const { return static_cast<ButtonRowListView*>(widget()); }
  mutable QHash<int, QAccessible::Id> rows_;
};

// Qt calls a factory with an object's class names, from its own class up through its base classes;
// this one answers only for "ButtonRowListView".
QAccessibleInterface* rowListFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("ButtonRowListView") && object && object->isWidgetType())
    return new ListAccessible(static_cast<ButtonRowListView*>(object));
  return nullptr;
}

ListAccessible* listOf(ButtonRowListView* view) {
  // Null when the view's interface did not come from this factory.
  return dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(view));
}

}  // namespace

void ButtonRowListAccessible::install() {
  // A function-local static is initialised once, so the factory is installed once however many
  // views are made.
  static const bool installed = [] {
    QAccessible::installFactory(rowListFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

void ButtonRowListAccessible::forgetRows(ButtonRowListView* view) {
  if (ListAccessible* list = listOf(view)) list->forget();
}

void ButtonRowListAccessible::rowsChanged(ButtonRowListView* view, int first, int last) {
  // Without active assistive technology there is no one to tell.
  if (!QAccessible::isActive()) return;
  ListAccessible* list = listOf(view);
  // Checks list on each pass; when it is null the loop does nothing.
  for (int row = first; list && row <= last; ++row)
    if (RowAccessible* cached = list->cachedRow(row)) cached->announceChange();
}

void ButtonRowListAccessible::focusMoved(ButtonRowListView* view, const QModelIndex& index, int button) {
  // Unlike rowsChanged, this makes the row's interface if needed, since the focus event must carry
  // one.
  if (!QAccessible::isActive() || !index.isValid()) return;
  ListAccessible* list = listOf(view);
  RowAccessible* row = list ? list->rowInterface(index.row()) : nullptr;
  // A button of -1 sends the event for the row itself.
  QAccessibleInterface* focused = row && button >= 0 ? row->child(button) : row;
  if (!focused) return;
  QAccessibleEvent event(focused, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}
