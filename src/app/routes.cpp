#include "app/routes.h"

#include "screens/login_screen.h"
#include "screens/shell_placeholder_screen.h"

namespace Routes {

QWidget* loginScreen() { return new LoginScreen; }

// The main shell takes this place when it exists.
QWidget* mainScreen() { return new ShellPlaceholderScreen; }

}  // namespace Routes
