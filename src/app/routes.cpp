#include "app/routes.h"

#include "screens/shell_placeholder_screen.h"

namespace Routes {

QWidget* loginScreen() { return new ShellPlaceholderScreen; }

// The main shell takes this place when it exists.
QWidget* mainScreen() { return new ShellPlaceholderScreen; }

}  // namespace Routes
