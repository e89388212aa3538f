#pragma once

// The one navigator of the main window, reachable from code that has no view
// of its own (the forced sign-out, the update gate, a sheet's snack bars).
//
// Pages, dialogs and bottom sheets are routes on one stack. Every way of
// showing one answers a RouteHandle at once, and the awaitable forms resolve
// with the route's result when it is removed. No nested event loop anywhere.
//
// A screen pushes a page and awaits its answer:
//
//   QCoro::Task<> CartPage::chooseCustomer() {     // a named member, not a lambda
//     AliveGuard alive(this);
//     auto* nav = Navigator::of(this);
//     QCoro::Task<std::optional<Customer>> asked = nav->push<Customer>(new CustomerPage);
//     std::optional<Customer> picked = co_await asked;  // named first, never inline (GCC 12)
//     if (!alive) co_return;                        // this page was closed meanwhile
//     if (picked) applyCustomer(*picked);           // nothing: the user went back
//   }
//
// The pushed page answers by closing its own route:
//
//   RouteHandle::of(this).closeWith(customer);     // or .close() for no result
//
// Dialogs and sheets stand over a scrim and are awaited the same way; keep the
// handle to close one (never pop whatever happens to be on top):
//
//   RouteHandle sheet = nav->openBottomSheet(new AddonSheet(product));
//   std::optional<AddonChoice> choice = co_await sheet.result<AddonChoice>();
//
//   DialogOptions blocking;
//   blocking.dismissible = false;                  // Esc and scrim taps do nothing
//   co_await nav->showDialog(new UpdateDialog(info), blocking);
//
// Replace the caller (the splash, a finished form), or reset the whole stack
// (the return to sign-in; every removed route resolves with no result and
// reads gone at once):
//
//   nav->replaceRoute(this, new LoginScreen);
//   navigatorKey().currentState()->clearAndPushRoute(new LoginScreen);
//
// The back action (Esc, the app bar's back button) removes the top route with
// no result; a page may refuse it:
//
//   RouteHandle::of(this).setBackHandler([this] { return !busy_; });
//
// Snack bars belong to the window, queue one after another and survive page
// changes:
//
//   nav->showSnackBar("Pelanggan ditambahkan", SnackKind::Success);
//   navigatorKey().showSnackBar("Gagal menyimpan", SnackKind::Error);
//
// Before the main window exists there is no navigator: currentState() is null
// and the helpers below do nothing, so callers need no checks of their own
// beyond what they do with a result.

#include <QPointer>
#include <QString>

#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "navigation/snack_bar_host.h"
#include "theme/breakpoints.h"

class NavigatorKey {
 public:
  // The window's navigator, or null before the application root built it.
  Navigator* currentState() const { return navigator_.data(); }
  // The content of the top route, or null.
  QWidget* currentContext() const { return navigator_ ? navigator_->currentContext() : nullptr; }
  // The width the layout breakpoints are read on (0 without a window).
  int windowWidth() const { return navigator_ ? navigator_->width() : 0; }

  void showSnackBar(const QString& text, SnackKind kind = SnackKind::Plain) const {
    if (navigator_) navigator_->showSnackBar(text, kind);
  }
  void showSnackBar(const QString& text, const SnackBarOptions& options) const {
    if (navigator_) navigator_->showSnackBar(text, options);
  }

  // The application root hands over its navigator (tests hand over their own).
  void attach(Navigator* navigator) { navigator_ = navigator; }

 private:
  QPointer<Navigator> navigator_;
};

// Made on first use; lives for the whole process.
NavigatorKey& navigatorKey();
