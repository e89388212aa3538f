#include "widgets/accessible_actions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr char kSelectedProperty[] = "selected";

// Qt's button interface, but with the checkable button's action doing what
// a click does. Everything is read when asked: a button may become
// checkable after its interface was made (Qt makes one as soon as the
// button is named, often inside its constructor).
class ButtonAccessible : public QAccessibleWidget {
 public:
  explicit ButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QAccessible::Role role() const override {
    QAbstractButton* b = button();
    if (hasMenu()) return QAccessible::ButtonMenu;
    if (b->isCheckable()) return b->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    return QAccessible::Button;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      QString name = widget()->accessibleName();
      if (name.isEmpty()) name = AccessibleActions::withoutMnemonic(button()->text());
      if (!name.isEmpty()) return name;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    QAbstractButton* b = button();
    s.checkable = b->isCheckable();
    s.checked = b->isChecked();
    s.pressed = b->isDown();
    if (auto* push = qobject_cast<QPushButton*>(b)) {
      s.defaultButton = push->isDefault();
      s.hasPopup = push->menu() != nullptr;
    }
    // One of a set of choices drawn as buttons (category chips, option
    // tiles) says which one is chosen, as a tab does.
    if (const QVariant selected = b->property(kSelectedProperty); selected.isValid()) {
      s.selectable = true;
      s.selected = selected.toBool();
    }
    return s;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) {
      if (hasMenu()) names << showMenuAction();
      else if (button()->isCheckable()) names << toggleAction();
      else names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    QAbstractButton* b = button();
    if (!b->isEnabled()) return;
    if (action == pressAction() || action == showMenuAction() || action == toggleAction()) {
      if (auto* push = qobject_cast<QPushButton*>(b); push && push->menu()) {
        push->showMenu();
      } else if (b->isCheckable()) {
        // The click itself, as Space gives it: the state flips (unless
        // the owner keeps it) and `clicked` follows `toggled`. The handler
        // may take the button away; nothing here is touched after it.
        b->click();
      } else {
        b->animateClick();
      }
      return;
    }
    QAccessibleWidget::doAction(action);
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == pressAction()) return {button()->shortcut().toString()};
    return {};
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
  bool hasMenu() const {
    auto* push = qobject_cast<QPushButton*>(button());
    return push && push->menu();
  }
};

// Qt's drop-down interface, but named by its accessible name when it has
// one; the chosen item stays its value.
class ComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  int childCount() const override { return box()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable()) return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == box()->view()) return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit()) return 1;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QLineEdit* edit = box()->isEditable() ? box()->lineEdit() : nullptr;
    if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) return child(1);
    return nullptr;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      return name.isEmpty() ? current() : name;
    }
    if (t == QAccessible::Value) return current();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    if (!box()->isEnabled()) return;
    if (box()->view()->isVisible()) box()->hidePopup();
    else box()->showPopup();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
  QString current() const { return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText(); }
};

// Asked for each class of an object's hierarchy, most derived first, before
// Qt's own widget interfaces (installed earlier). Answering at Qt's class
// names leaves every class with an interface of its own (tool buttons,
// navigation destinations, pressable cards) to that interface.
QAccessibleInterface* actionsFactory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("QPushButton") || className == QLatin1String("QCheckBox") ||
      className == QLatin1String("QRadioButton") || className == QLatin1String("QAbstractButton"))
    return new ButtonAccessible(static_cast<QAbstractButton*>(object));
  if (className == QLatin1String("QComboBox")) return new ComboBoxAccessible(static_cast<QComboBox*>(object));
  return nullptr;
}

}  // namespace

void AccessibleActions::install() {
  // Factories asked last-installed first: ours must come after the widget
  // factory the application object installs.
  Q_ASSERT(QCoreApplication::instance());
  static const bool installed = [] {
    QAccessible::installFactory(actionsFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

QString AccessibleActions::withoutMnemonic(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

void AccessibleActions::setSelected(QAbstractButton* button, bool selected) {
  const bool was = button->property(kSelectedProperty).toBool();
  button->setProperty(kSelectedProperty, selected);
  if (was == selected) return;
  // Readers cache states; tell them.
  QAccessible::State changed;
  changed.selected = true;
  QAccessibleStateChangeEvent event(button, changed);
  QAccessible::updateAccessibility(&event);
}
