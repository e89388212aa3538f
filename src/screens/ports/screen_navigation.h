#pragma once

class Navigator;
class QWidget;

// Declared here, below every area; defined by the shell
// (screens/shell/screen_navigation.cpp), which keeps the payment wait.

// The navigator `from` stands on, else the window's one (null before the
// window exists).
Navigator* navigatorFor(const QWidget* from);

// The one way to the sign-in screen: replaces the whole navigation stack
// with it, at once when no payment is on its way, else once the payment and
// its outcome are done (PaymentWait). A return asked for while one waits
// joins it. Nothing that is stored changes: clearing the session is the
// caller's business.
void returnToSignIn(const QWidget* from = nullptr);
