#pragma once

class QWidget;

// The pages other pages go to by name, so the return to sign-in and the way
// into the shell are decided in one place.
namespace Routes {

QWidget* loginScreen();
QWidget* mainScreen();

}  // namespace Routes
