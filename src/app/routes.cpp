/*
 * Each call builds a fresh sign-in or main screen for the navigator to take.
 */
#include "app/routes.h"

#include "screens/login_screen.h"
#include "screens/main_screen.h"

namespace Routes {

QWidget* loginScreen() { return new LoginScreen; }

QWidget* mainScreen() { return new MainScreen; }

}  // namespace Routes
