#pragma once

#include <QCoroTask>
#include <QDebug>
#include <QPointer>
#include <QWidget>

#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class Navigator;

enum class RouteKind { Page, Dialog, BottomSheet };

// What a route answers its waiters: the value it was closed with, or nothing
// when it was removed without one (back action, scrim tap, clear-and-push).
using RouteResult = std::optional<std::any>;

// Shared by the navigator and every handle of one route. Outlives the route's
// widgets so a late handle still reads "gone".
struct RouteState {
  RouteKind kind = RouteKind::Page;
  QPointer<QWidget> content;  // the caller's widget
  QPointer<QWidget> frame;    // what stands on the navigator: the page itself, or the scrim holding the panel
  QPointer<QWidget> panel;    // overlays: the white surface holding the content
  QPointer<Navigator> navigator;
  QPointer<QWidget> savedFocus;  // focus to give back when the route is uncovered
  bool dismissible = true;
  int maxWidth = 0;
  double maxHeightFactor = 1.0;
  int inset = 0;
  int cornerRadius = 0;
  bool gone = false;
  RouteResult result;
  std::function<bool()> backHandler;
  std::vector<std::coroutine_handle<>> waiters;
};

namespace nav_detail {

// Holds a plain pointer: the awaiting frame keeps the state alive, and GCC 12
// destroys a temporary awaiter that owns a shared_ptr once too often.
struct RouteAwaiter {
  RouteState* state;
  bool await_ready() const noexcept { return !state || state->gone; }
  void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
  RouteResult await_resume() const { return state ? state->result : std::nullopt; }
};

template <typename T>
std::optional<T> castResult(const RouteResult& result) {
  if constexpr (std::is_same_v<T, std::any>) {
    return result;
  } else {
    if (!result || !result->has_value()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&*result)) return *value;
    qWarning() << "[Navigator] route result of an unexpected type" << result->type().name();
    return std::nullopt;
  }
}

// A free coroutine (not a member): it holds the shared state by value, so the
// handle or navigator that started it may go away meanwhile.
template <typename T>
[[nodiscard]] QCoro::Task<std::optional<T>> awaitRoute(std::shared_ptr<RouteState> state) {
  RouteResult result = co_await RouteAwaiter{state.get()};
  co_return castResult<T>(result);
}

}  // namespace nav_detail

// A light handle on one route (page, dialog or bottom sheet). Copy it freely;
// it never keeps the route's widgets alive.
class RouteHandle {
 public:
  RouteHandle() = default;
  explicit RouteHandle(std::shared_ptr<RouteState> state) : state_(std::move(state)) {}

  // The route that holds `widget` (the widget itself or one of its ancestors
  // is a route's content); empty when it stands on no navigator.
  static RouteHandle of(const QWidget* widget);

  bool isValid() const { return state_ != nullptr; }
  // Removed from its navigator in any way. Set at the moment of removal,
  // before any waiter resumes.
  bool isGone() const { return !state_ || state_->gone; }
  bool isActive() const { return !isGone(); }
  // The top route of its navigator.
  bool isCurrent() const;
  RouteKind kind() const { return state_ ? state_->kind : RouteKind::Page; }
  QWidget* content() const { return state_ ? state_->content.data() : nullptr; }
  Navigator* navigator() const;

  // Removes this route wherever it stands on the stack; waiters get `result`.
  // Does nothing when it is already gone.
  void close(RouteResult result = std::nullopt) const;
  template <typename T>
  void closeWith(T value) const {
    close(RouteResult(std::any(std::move(value))));
  }

  // Asked on the back action (Esc, the app bar's back button) while this route
  // is on top: answer false to stay. Not asked by close(), pop() or clear-and-push.
  void setBackHandler(std::function<bool()> handler) const;

  // Resolves when the route is removed, with its result cast to T (nothing
  // when removed without a result or with a value of another type).
  template <typename T = std::any>
  [[nodiscard]] QCoro::Task<std::optional<T>> result() const {
    return nav_detail::awaitRoute<T>(state_);
  }

  const std::shared_ptr<RouteState>& state() const { return state_; }
  bool operator==(const RouteHandle& other) const { return state_ == other.state_; }

 private:
  std::shared_ptr<RouteState> state_;
};

// True while `widget` exists and no route holding it has been removed. A
// screen checks this after every co_await before touching itself.
bool isMounted(const QWidget* widget);

// Take one at the start of a screen coroutine, keep it on the coroutine's
// frame (never as a member) and test it after every co_await:
//
//   AliveGuard alive(this);
//   auto answer = co_await service.load();
//   if (!alive) co_return;   // the page was closed or deleted meanwhile
class AliveGuard {
 public:
  explicit AliveGuard(QWidget* widget) : widget_(widget) {}
  bool alive() const { return isMounted(widget_.data()); }
  explicit operator bool() const { return alive(); }

 private:
  QPointer<QWidget> widget_;
};
