#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "navigation/route_handle.h"
#include "navigation/snack_bar_host.h"

struct DialogOptions {
  // False: Esc and taps on the scrim do nothing; only the handle closes it.
  bool dismissible = true;
  // Distance kept from the window's sides.
  int inset = 24;
  // Widest the dialog gets on a large window.
  int maxWidth = 560;
  int cornerRadius = 24;
};

struct BottomSheetOptions {
  bool dismissible = true;
  int maxWidth = 640;
  // Tallest the sheet gets, as a share of the window's height.
  double maxHeightFactor = 0.9;
  int cornerRadius = 24;
};

// The page stack of one window, with modal dialogs and bottom sheets as routes
// over a scrim on the same stack, and the window's snack bars. See
// navigation/navigator_key.h for how screens use it.
class Navigator : public QWidget {
  Q_OBJECT

 public:
  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  // The navigator that `widget` stands on (walking up its parents).
  static Navigator* of(const QWidget* widget);

  // ---- pages ----
  // Puts `page` on top (the navigator takes ownership). The awaitable forms
  // resolve when the page is removed, with the value it was closed with.
  RouteHandle pushRoute(QWidget* page);
  template <typename T = std::any>
  [[nodiscard]] QCoro::Task<std::optional<T>> push(QWidget* page) {
    return pushRoute(page).result<T>();
  }

  // Puts `page` in the place of the route holding `old` (usually the caller
  // itself); the old route is gone with `oldResult`. Routes above stay.
  // Without a route for `old` it pushes.
  RouteHandle replaceRoute(const QWidget* old, QWidget* page, RouteResult oldResult = std::nullopt);
  template <typename T = std::any>
  [[nodiscard]] QCoro::Task<std::optional<T>> replace(const QWidget* old, QWidget* page) {
    return replaceRoute(old, page).result<T>();
  }

  // Removes every route (each gone with no result) and shows `page` alone:
  // the return to sign-in.
  RouteHandle clearAndPushRoute(QWidget* page);
  template <typename T = std::any>
  [[nodiscard]] QCoro::Task<std::optional<T>> clearAndPush(QWidget* page) {
    return clearAndPushRoute(page).result<T>();
  }

  // Removes the top route with `result`; refuses (false) to remove the last one.
  bool pop(RouteResult result = std::nullopt);
  template <typename T>
  bool popWith(T value) {
    return pop(RouteResult(std::any(std::move(value))));
  }
  // Removes every route above the first one.
  void popToFirst();
  bool canPop() const { return stack_.size() > 1; }

  // The back action (Esc, the app bar's back button): removes the top route
  // with no result unless it is the last one, a non-dismissible overlay, or
  // its back handler refuses. Answers whether it removed one.
  bool maybePop();
  // The back action from inside a route: acts only when that route is on top.
  bool back(const QWidget* from);

  // ---- overlays ----
  RouteHandle openDialog(QWidget* content, DialogOptions options = {});
  template <typename T = std::any>
  [[nodiscard]] QCoro::Task<std::optional<T>> showDialog(QWidget* content, DialogOptions options = {}) {
    return openDialog(content, options).result<T>();
  }
  // A dialog made ready unseen: its overlay is built, polished and laid out
  // at the window's size, but it stands on no stack until openPrepared().
  // Closing the handle before then drops it unseen (its waiters get no
  // result). For a dialog built while the moment it must appear is awaited.
  RouteHandle prepareDialog(QWidget* content, DialogOptions options = {});
  // Puts a prepared dialog on top, as openDialog() would have; an invalid,
  // opened or dropped handle opens nothing and is answered as it is.
  RouteHandle openPrepared(const RouteHandle& prepared);
  RouteHandle openBottomSheet(QWidget* content, BottomSheetOptions options = {});
  template <typename T = std::any>
  [[nodiscard]] QCoro::Task<std::optional<T>> showBottomSheet(QWidget* content, BottomSheetOptions options = {}) {
    return openBottomSheet(content, options).result<T>();
  }

  // ---- snack bars ----
  void showSnackBar(const QString& text, SnackKind kind = SnackKind::Plain);
  void showSnackBar(const QString& text, const SnackBarOptions& options);
  SnackBarHost& snackBars() { return *snackBars_; }

  // ---- inspection ----
  int depth() const { return static_cast<int>(stack_.size()); }
  RouteHandle top() const;
  QList<RouteHandle> routes() const;
  // The content of the top route, or null when the stack is empty.
  QWidget* currentContext() const;
  // The route whose frame is `widget` or one of its ancestors.
  RouteHandle routeOf(const QWidget* widget) const;

  // While a hold is on (see TeardownHold), the frames of closed routes stay,
  // hidden, instead of being taken apart; the last release lets them go.
  void holdTeardown();
  void releaseTeardown();

  // Used by RouteHandle.
  void closeRoute(const std::shared_ptr<RouteState>& state, RouteResult result);

 signals:
  // After every change of the stack.
  void routesChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::shared_ptr<RouteState> makePage(QWidget* page);
  std::shared_ptr<RouteState> makeOverlay(QWidget* content, RouteKind kind, bool dismissible, int maxWidth,
                                          double maxHeightFactor, int cornerRadius, int inset);
  void insertAt(std::size_t index, const std::shared_ptr<RouteState>& state);
  // Takes the route off the stack and marks it gone; the caller refreshes.
  void detach(const std::shared_ptr<RouteState>& state, RouteResult result);
  void refresh();
  void placeOverlay(const std::shared_ptr<RouteState>& state);
  void focusTop();
  void onFocusChanged(QWidget* old, QWidget* now);
  std::shared_ptr<RouteState> stateForFrame(const QWidget* frame) const;

  std::vector<std::shared_ptr<RouteState>> stack_;
  SnackBarHost* snackBars_ = nullptr;
  std::weak_ptr<RouteState> lastTop_;
  bool refocusing_ = false;
  int teardownHolds_ = 0;
  QList<QPointer<QWidget>> heldFrames_;
};
