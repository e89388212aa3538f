/*
 * Installs the accessibility, keyboard and wheel helpers when the application is built, and turns
 * any exception that escapes event delivery into a toolkit-error report instead of ending the
 * process.
 */
#include "app/kaveron_application.h"

#include "app/error_hooks.h"
#include "widgets/accessible_actions.h"
#include "widgets/keyboard_use.h"
#include "widgets/wheel_guard.h"

KaveronApplication::KaveronApplication(int& argc, char** argv) : QApplication(argc, argv) {
  AccessibleActions::install();
  KeyboardUse::install();
  WheelGuard::install();
}

bool KaveronApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ErrorHooks::reportToolkitError(std::current_exception(), receiver, event);
    // False tells Qt the event was not handled.
    return false;
  }
}
