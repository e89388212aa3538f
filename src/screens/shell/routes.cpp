/*
 * Each call makes a new parentless screen, so the caller owns it.
 */
#include "screens/ports/routes.h"

#include "screens/entry/login_screen.h"
#include "screens/shell/main_screen.h"

namespace Routes {

QWidget* loginScreen() { return new LoginScreen; }

QWidget* mainScreen() { return new MainScreen; }

}  // namespace Routes
