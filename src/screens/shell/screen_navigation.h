#pragma once

class Navigator;
class QWidget;

// The navigator `from` stands on, else the window's one (null before the
// window exists).
Navigator* navigatorFor(const QWidget* from);

// Replaces the whole navigation stack with the sign-in screen. Nothing that
// is stored changes: clearing the session is the caller's business.
void returnToSignIn(const QWidget* from = nullptr);
