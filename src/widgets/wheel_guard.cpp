#include "widgets/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

bool turnsWithWheel(const QObject* object) {
  return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

}  // namespace

void WheelGuard::install() {
  Q_ASSERT(QCoreApplication::instance());
  static const bool installed = [] {
    QCoreApplication::instance()->installEventFilter(new WheelGuard(QCoreApplication::instance()));
    return true;
  }();
  Q_UNUSED(installed);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Polish && turnsWithWheel(watched)) {
    auto* widget = static_cast<QWidget*>(watched);
    // Qt gives focus from the wheel before any filter sees the event.
    if (widget->focusPolicy() == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
  } else if (event->type() == QEvent::Wheel && turnsWithWheel(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
    // Taken here but left unaccepted, the event goes on to the parents, up
    // to the scroll area that holds the form.
    event->ignore();
    return true;
  }
  return false;
}
