/*
 * Makes a custom-painted widget a pushable button for assistive technology. enable installs
 * pressFactory once and flags the widget with a property. When Qt asks for that widget's
 * interface, the factory answers with PressableAccessible, whose press action sends the widget a
 * Space press and release.
 */
#include "widgets/accessible_press.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr char kPressProperty[] = "kaveronAccessiblePress";

class PressableAccessible : public QAccessibleWidget {
 public:
  explicit PressableAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // A disabled widget drops key events, so a press cannot reach one.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(widget(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(widget(), &up);
  }
};

// The class name is ignored: the property alone decides, so a widget of any class can be flagged.
QAccessibleInterface* pressFactory(const QString&, QObject* object) {
  if (object && object->isWidgetType() && object->property(kPressProperty).toBool())
    return new PressableAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

void AccessiblePress::enable(QWidget* widget) {
  // A function-local static runs its initialiser on the first call only, so later calls just set
  // the property.
  static const bool installed = [] {
    QAccessible::installFactory(pressFactory);
    return true;
  }();
  Q_UNUSED(installed);
  widget->setProperty(kPressProperty, true);
}
