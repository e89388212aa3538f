/*
 * Gives a flagged QTabBar an interface of role page tab list whose children are one TabAccessible
 * per tab. Each child is made on demand and registered with Qt, so a tab keeps the same interface
 * every time it is asked for. Each tab reads its name, state and rectangle from the bar at its
 * index through a guarded pointer. enable installs the factory once, flags the bar and connects
 * currentChanged, so the tab losing the current index and the tab gaining it each send a
 * selected-state change.
 */
#include "widgets/accessible_tab_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>

#include <memory>
#include <utility>

#include "widgets/accessible_actions.h"

namespace {

constexpr char kTabBarProperty[] = "kaveronAccessibleTabBar";

class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

  // A tab is valid while the bar lives and its index is below the tab count; for example, index 3
  // on a bar cut down to 3 tabs is invalid.
  bool isValid() const override { return bar_ && index_ < bar_->count(); }
  // No QObject stands behind a single tab, so the window is taken from the bar's interface.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* p = parent();
    return p ? p->window() : nullptr;
  }
  QAccessibleInterface* parent() const override { return bar_ ? QAccessible::queryAccessibleInterface(bar_) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name: {
        // A name set with accessibleTabName wins; otherwise the visible text is used with mnemonic
        // ampersands removed, so "S&ave" is read as "Save".
        const QString name = bar_->accessibleTabName(index_);
        return name.isEmpty() ? AccessibleActions::withoutMnemonic(bar_->tabText(index_)) : name;
      }
      case QAccessible::Description: return bar_->tabToolTip(index_);
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    QAccessibleInterface* p = parent();
    // Starting from the bar's state makes every tab disabled or invisible when the bar is, before
    // the tab's own flags are added.
    if (p) s = p->state();
    const bool current = index_ == bar_->currentIndex();
    s.selectable = true;
    s.selected = current;
    // Focus is reported only on the current tab, and only while the bar itself holds keyboard
    // focus.
    s.focused = current && bar_->hasFocus();
    s.disabled = s.disabled || !bar_->isTabEnabled(index_);
    s.invisible = s.invisible || !bar_->isTabVisible(index_);
    return s;
  }
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = bar_->tabRect(index_);
    // tabRect is in the bar's coordinates, while readers expect screen coordinates.
    return QRect(bar_->mapToGlobal(local.topLeft()), local.size());
  }
  // Only the action interface is offered; any other interface type gets null.
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    // A press on a disabled or vanished tab does nothing; otherwise making the tab current emits
    // currentChanged, which drives the announcements connected in enable.
    if (action == pressAction() && isValid() && bar_->isTabEnabled(index_)) bar_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QTabBar> bar_;
  int index_;
};

class TabBarAccessible : public QAccessibleWidget {
 public:
  explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  ~TabBarAccessible() override {
    // The tab interfaces were registered with Qt in child(), so they are deleted through Qt by id
    // when the bar's interface goes.
    for (QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
  }

  // Only the tabs: the bar's scroll buttons are not tabs, and a reader that
  // counts children must count tabs.
  int childCount() const override { return bar()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= bar()->count()) return nullptr;
    // An index seen before returns its registered interface, so repeated queries give the same
    // object; the hash is mutable because child() is const.
    if (const auto it = tabs_.constFind(index); it != tabs_.constEnd()) return QAccessible::accessibleInterface(*it);
    auto* tab = new TabAccessible(bar(), index);
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // A linear scan of the cached tabs; a tab never asked for through child() is not found and
    // yields -1.
    for (auto it = tabs_.constBegin(); it != tabs_.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
    // tabAt gives -1 off any tab, as on a scroll button or the empty end of the bar, and then no
    // child is returned.
    const int index = bar()->tabAt(local);
    return index >= 0 ? child(index) : nullptr;
  }

 private:
  QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
  mutable QHash<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* tabBarFactory(const QString&, QObject* object) {
  // qobject_cast yields null for a null object or for anything that is not a tab bar.
  if (auto* bar = qobject_cast<QTabBar*>(object); bar && bar->property(kTabBarProperty).toBool())
    return new TabBarAccessible(bar);
  return nullptr;
}

void announceSelection(QTabBar* bar, int index) {
  // An out-of-range index is skipped: a bar that starts empty has current index -1, so the first
  // change has nothing to deselect.
  if (index < 0 || index >= bar->count()) return;
  QAccessible::State changed;
  changed.selected = true;
  QAccessibleStateChangeEvent event(bar, changed);
  // setChild aims the event at the tab's child index, so the reader updates that tab rather than
  // the bar.
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void AccessibleTabBar::enable(QTabBar* bar) {
  static const bool installed = [] {
    QAccessible::installFactory(tabBarFactory);
    return true;
  }();
  Q_UNUSED(installed);
  bar->setProperty(kTabBarProperty, true);
  // Readers cache states; tell them the old tab lost the selection and the
  // new one gained it.
  auto previous = std::make_shared<int>(bar->currentIndex());
  // currentChanged passes only the new index, so the old one is kept in a shared_ptr that the
  // lambda copies. The bar is the context object, so the connection ends with the bar.
  QObject::connect(bar, &QTabBar::currentChanged, bar, [bar, previous](int index) {
    announceSelection(bar, *previous);
    announceSelection(bar, index);
    *previous = index;
  });
}
