#pragma once

class QWidget;

// The pages other pages go to by name, so the return to sign-in and the way
// into the shell are decided in one place. Declared here, below every area;
// defined by the shell (screens/shell/routes.cpp), the one floor that may
// know every page.
namespace Routes {

QWidget* loginScreen();
QWidget* mainScreen();

}  // namespace Routes
