#include "widgets/button_row_list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include "widgets/button_row_list_view.h"

namespace {

QModelIndex indexOf(const ButtonRowListView* view, int row) {
  const QAbstractItemModel* model = view ? view->model() : nullptr;
  return model ? model->index(row, view->modelColumn(), view->rootIndex()) : QModelIndex();
}

QRect onScreen(const ButtonRowListView* view, const QRect& inViewport) {
  if (inViewport.isEmpty()) return {};
  return QRect(view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

// Offscreen: hidden, or scrolled out of the page's view.
void setShown(QAccessible::State& state, const ButtonRowListView* view, const QRect& inViewport) {
  if (!view->isVisible()) {
    state.invisible = true;
    state.offscreen = true;
  } else if (!view->viewport()->visibleRegion().intersects(inViewport)) {
    state.offscreen = true;
  }
}

class RowAccessible;

class ButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ButtonAccessible(ButtonRowListView* view, int row, int button, RowAccessible* parent)
      : _view(view), _row(row), _button(button), _parent(parent) {}

  bool isValid() const override {
    return _view && _button < _view->buttonLabels(indexOf(_view, _row)).size();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return _view ? _view->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !_view) return {};
    return _view->buttonLabels(indexOf(_view, _row)).value(_button);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return _view ? onScreen(_view, _view->buttonRect(indexOf(_view, _row), _button)) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!_view) {
      s.invalid = true;
      return s;
    }
    const QModelIndex index = indexOf(_view, _row);
    s.focusable = true;
    s.disabled = !_view->isEnabled() || !_view->buttonsEnabled(index);
    s.focused = _view->focusedButton(index) == _button;
    setShown(s, _view, _view->buttonRect(index, _button));
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    if (!_view) return {};
    QStringList names;
    if (!state().disabled) names << pressAction();
    return names << setFocusAction();
  }
  void doAction(const QString& action) override {
    if (!_view) return;
    const QPersistentModelIndex index = indexOf(_view, _row);
    if (action == pressAction()) {
      // Later, as a click's signal comes after the press: what it starts
      // may rebuild the rows, and this interface with them.
      QMetaObject::invokeMethod(
          _view, [view = _view, index, button = _button] { if (view) view->pressButton(index, button); },
          Qt::QueuedConnection);
    } else if (action == setFocusAction()) {
      _view->setFocus(Qt::OtherFocusReason);
      _view->setCurrentIndex(index);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<ButtonRowListView> _view;
  int _row;
  int _button;
  RowAccessible* _parent;
};

class RowAccessible : public QAccessibleInterface {
 public:
  RowAccessible(ButtonRowListView* view, int row) : _view(view), _row(row) {}
  ~RowAccessible() override {
    for (const QAccessible::Id id : std::as_const(_buttons)) QAccessible::deleteAccessibleInterface(id);
  }

  bool isValid() const override { return _view && _view->model() && _row < _view->model()->rowCount(_view->rootIndex()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return _view ? _view->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(_view.data()); }
  int childCount() const override {
    return _view ? static_cast<int>(_view->buttonLabels(indexOf(_view, _row)).size()) : 0;
  }
  QAccessibleInterface* child(int button) const override {
    if (button < 0 || button >= childCount()) return nullptr;
    if (const auto found = _buttons.constFind(button); found != _buttons.cend())
      return QAccessible::accessibleInterface(*found);
    auto* made = new ButtonAccessible(_view, _row, button, const_cast<RowAccessible*>(this));
    _buttons.insert(button, QAccessible::registerAccessibleInterface(made));
    return made;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (auto it = _buttons.cbegin(); it != _buttons.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0, count = childCount(); i < count; ++i)
      if (QAccessibleInterface* button = child(i); button && button->rect().contains(x, y)) return button;
    return nullptr;
  }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !_view) return {};
    const QModelIndex index = indexOf(_view, _row);
    const QString name = index.data(Qt::AccessibleTextRole).toString();
    return name.isEmpty() ? index.data(Qt::DisplayRole).toString() : name;
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return _view ? onScreen(_view, _view->visualRect(indexOf(_view, _row))) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!_view) {
      s.invalid = true;
      return s;
    }
    const QModelIndex index = indexOf(_view, _row);
    s.focusable = true;
    s.disabled = !_view->isEnabled();
    s.focused = _view->hasFocus() && _view->currentIndex() == index && _view->focusedButton(index) < 0;
    setShown(s, _view, _view->visualRect(index));
    return s;
  }

  // The row's buttons told that their data changed.
  void announceChange() {
    for (auto it = _buttons.cbegin(); it != _buttons.cend(); ++it) {
      QAccessible::State changed;
      changed.disabled = true;
      QAccessibleStateChangeEvent event(QAccessible::accessibleInterface(it.value()), changed);
      QAccessible::updateAccessibility(&event);
    }
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }

 private:
  QPointer<ButtonRowListView> _view;
  int _row;
  mutable QHash<int, QAccessible::Id> _buttons;
};

QAccessibleInterface* ButtonAccessible::parent() const { return _parent; }

// The view itself: its children are its rows rather than its viewport.
class ListAccessible : public QAccessibleWidget {
 public:
  explicit ListAccessible(ButtonRowListView* view) : QAccessibleWidget(view, QAccessible::List) {}
  ~ListAccessible() override { forget(); }

  int childCount() const override {
    const QAbstractItemModel* model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
  }
  QAccessibleInterface* child(int row) const override { return rowInterface(row); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (auto it = _rows.cbegin(); it != _rows.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? rowInterface(index.row()) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!view()->hasFocus()) return nullptr;
    const QModelIndex current = view()->currentIndex();
    RowAccessible* row = current.isValid() ? rowInterface(current.row()) : nullptr;
    if (!row) return nullptr;
    const int button = view()->focusedButton(current);
    return button >= 0 ? row->child(button) : row;
  }

  RowAccessible* rowInterface(int row) const {
    if (row < 0 || row >= childCount()) return nullptr;
    if (const auto found = _rows.constFind(row); found != _rows.cend())
      return static_cast<RowAccessible*>(QAccessible::accessibleInterface(*found));
    auto* made = new RowAccessible(view(), row);
    _rows.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
  }
  RowAccessible* cachedRow(int row) const {
    const auto found = _rows.constFind(row);
    return found == _rows.cend() ? nullptr : static_cast<RowAccessible*>(QAccessible::accessibleInterface(*found));
  }
  void forget() {
    const QHash<int, QAccessible::Id> rows = std::exchange(_rows, {});
    for (const QAccessible::Id id : rows) QAccessible::deleteAccessibleInterface(id);
  }

 private:
  ButtonRowListView* view() const { return static_cast<ButtonRowListView*>(widget()); }
  mutable QHash<int, QAccessible::Id> _rows;
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
  if (className == QLatin1String("ButtonRowListView") && object && object->isWidgetType())
    return new ListAccessible(static_cast<ButtonRowListView*>(object));
  return nullptr;
}

ListAccessible* listOf(ButtonRowListView* view) {
  return dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(view));
}

}  // namespace

void ButtonRowListAccessible::install() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  Q_UNUSED(installed);
}

void ButtonRowListAccessible::forgetRows(ButtonRowListView* view) {
  if (ListAccessible* list = listOf(view)) list->forget();
}

void ButtonRowListAccessible::rowsChanged(ButtonRowListView* view, int first, int last) {
  if (!QAccessible::isActive()) return;
  ListAccessible* list = listOf(view);
  for (int row = first; list && row <= last; ++row)
    if (RowAccessible* cached = list->cachedRow(row)) cached->announceChange();
}

void ButtonRowListAccessible::focusMoved(ButtonRowListView* view, const QModelIndex& index, int button) {
  if (!QAccessible::isActive() || !index.isValid()) return;
  ListAccessible* list = listOf(view);
  RowAccessible* row = list ? list->rowInterface(index.row()) : nullptr;
  QAccessibleInterface* focused = row && button >= 0 ? row->child(button) : row;
  if (!focused) return;
  QAccessibleEvent event(focused, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}
