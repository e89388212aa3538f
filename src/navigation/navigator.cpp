/*
 * Keeps one window's routes as a vector of shared RouteState, ordered bottom to top, and each
 * route owns a frame that is a direct child of the navigator: the page itself, or a ScrimFrame
 * holding an OverlayPanel with the content. Every change goes through insertAt() or detach() and
 * then refresh(), which sets visibility, stacking, disabling and geometry, and moves focus when
 * the top route differs from the last one seen. A detached route gets a gone marker on its frame,
 * and its frame is deleted later or held while a teardown hold is on. Its coroutine waiters are
 * resumed from the event loop. RouteHandle reaches the same state through closeRoute().
 */
#include "navigation/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "navigation/first_focus.h"
#include "navigation/opening_guard.h"
#include "navigation/snack_bar_clearance.h"
#include "theme/app_palette.h"

namespace {

// The route's own marker, read by isMounted() up the parent chain.
constexpr const char* kGoneProperty = "_kaveronRouteGone";

// Material's modal barrier: black at 54 % opacity.
const QColor kScrim = QColor::fromRgba(0x8A000000u);

// Full-size backdrop of an overlay: it paints the scrim and calls onTap only when both the press
// and the release land on no child, that is, on the bare scrim rather than on the panel.
class ScrimFrame : public QWidget {
 public:
  std::function<void()> onTap;
  explicit ScrimFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), kScrim);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    pressedOnScrim_ = childAt(event->position().toPoint()) == nullptr;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    // Both ends must be on the bare scrim, so a press on the scrim that is released over the panel
    // does not dismiss.
    if (pressedOnScrim_ && childAt(event->position().toPoint()) == nullptr && onTap) onTap();
    pressedOnScrim_ = false;
  }

 private:
  bool pressedOnScrim_ = false;
};

// White surface holding a route's content. With topCornersOnly, only its top corners are rounded,
// so a bottom sheet sits flat on the window's bottom edge.
class OverlayPanel : public QWidget {
 public:
  OverlayPanel(QWidget* parent, int radius, bool topCornersOnly)
      : QWidget(parent), radius_(radius), topOnly_(topCornersOnly) {
    setAttribute(Qt::WA_NoSystemBackground);
    // Holds focus for a sheet without controls; never a Tab stop of its own.
    setFocusPolicy(Qt::ClickFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    if (topOnly_) {
      // Extends the rounded shape one radius below the panel and then cuts it back to the panel's
      // rect, which leaves the bottom corners square. Example: a 400×300 panel with radius 24 gets
      // a 400×324 rounded shape clipped to 400×300.
      path.addRoundedRect(r.adjusted(0, 0, 0, radius_), radius_, radius_);
      path = path.intersected([&] {
        QPainterPath clip;
        clip.addRect(r);
        return clip;
      }());
    } else {
      path.addRoundedRect(r, radius_, radius_);
    }
    painter.fillPath(path, AppPalette::white);
  }
  // Clicks on the panel's empty parts must not fall through to the scrim.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

 private:
  int radius_;
  bool topOnly_;
};

// Takes the waiters by value, and the callers hand them over with std::exchange, so the route's
// own list is already empty before any waiter runs.
void resumeAll(std::vector<std::coroutine_handle<>> waiters) {
  if (waiters.empty()) return;
  // Waiters resume from the event loop, never inside the call that removed the
  // route: they may push or pop at once without meeting a half-changed stack.
  QMetaObject::invokeMethod(
      qApp,
      [waiters = std::move(waiters)] {
        for (auto waiter : waiters) waiter.resume();
      },
      Qt::QueuedConnection);
}

// True when widget is ancestor itself or lies anywhere below it; a null widget gives false.
bool isInside(const QWidget* widget, const QWidget* ancestor) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w == ancestor) return true;
  }
  return false;
}

// Set on a frame while the navigator keeps it disabled under an overlay.
constexpr const char* kCoveredProperty = "_kaveronCoveredByOverlay";

// The property records that the navigator did the disabling, so uncovering re-enables only frames
// it disabled itself. A call that asks for the current state changes nothing.
void setCovered(QWidget* frame, bool covered) {
  if (frame->property(kCoveredProperty).toBool() == covered) return;
  if (covered && !frame->isEnabled()) return;  // disabled by its own screen: left as it is
  frame->setProperty(kCoveredProperty, covered);
  frame->setEnabled(!covered);
}

// Takes the first match in findChildren() order (a recursive search) that accepts Tab focus, is
// enabled, would be visible once root is shown, and is not marked by FirstFocus::passOver(). Gives
// null when nothing qualifies.
QWidget* firstFocusable(QWidget* root) {
  if (!root) return nullptr;
  const auto children = root->findChildren<QWidget*>();
  for (QWidget* child : children) {
    if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(root) &&
        !FirstFocus::passesOver(child))
      return child;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- RouteHandle

RouteHandle RouteHandle::of(const QWidget* widget) {
  // Gives an invalid handle when no navigator stands above widget or when its chain reaches no
  // stacked route frame.
  Navigator* navigator = Navigator::of(widget);
  return navigator ? navigator->routeOf(widget) : RouteHandle();
}

Navigator* RouteHandle::navigator() const { return state_ ? state_->navigator.data() : nullptr; }

// Overlays count too, so a page under an open dialog is not current.
bool RouteHandle::isCurrent() const {
  if (isGone() || !state_->navigator) return false;
  return state_->navigator->top() == *this;
}

// Goes through the navigator, so the route is detached and the stack refreshed. A gone route, or
// one whose navigator no longer exists, is left alone.
void RouteHandle::close(RouteResult result) const {
  if (isGone()) return;
  if (Navigator* navigator = state_->navigator) {
    navigator->closeRoute(state_, std::move(result));
  }
}

// Replaces any earlier handler. maybePop() asks it only when this route is on top and would
// otherwise be removed.
void RouteHandle::setBackHandler(std::function<bool()> handler) const {
  if (state_) state_->backHandler = std::move(handler);
}

// A widget counts as unmounted as soon as any ancestor carries the gone marker, even while that
// frame still exists and is waiting for deletion.
bool isMounted(const QWidget* widget) {
  if (!widget) return false;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->property(kGoneProperty).toBool()) return false;
  }
  return true;
}

// ---------------------------------------------------------------- Navigator

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
  // Holds focus when no route has a control for it; never a Tab stop.
  setFocusPolicy(Qt::ClickFocus);
  setAutoFillBackground(false);
  snackBars_ = new SnackBarHost(this);
  // Watches focus across the whole application; onFocusChanged() ignores widgets outside this
  // navigator.
  connect(qApp, &QApplication::focusChanged, this, &Navigator::onFocusChanged);
}

Navigator::~Navigator() {
  // Stops the focus notifications first, so the child deletions below cannot reach
  // onFocusChanged() during destruction.
  disconnect(qApp, nullptr, this, nullptr);
  // Everything still on the stack ends with the window: tell its waiters.
  auto routes = stack_;
  for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
    (*it)->gone = true;
    (*it)->result.reset();
    resumeAll(std::exchange((*it)->waiters, {}));
  }
  // The routes' widgets go while this is still a navigator: what they own may
  // close a route of its own on the way out (a prepared dialog never opened).
  while (QWidget* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
}

// Returns the nearest navigator upward, so a widget inside nested navigators gets the innermost
// one.
Navigator* Navigator::of(const QWidget* widget) {
  for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
    if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator;
  }
  return nullptr;
}

// A page is its own frame: it is reparented to the navigator and sized to fill it. The returned
// state is not on the stack yet.
std::shared_ptr<RouteState> Navigator::makePage(QWidget* page) {
  auto state = std::make_shared<RouteState>();
  state->kind = RouteKind::Page;
  state->content = page;
  state->frame = page;
  state->navigator = this;
  page->setParent(this);
  page->setGeometry(rect());
  return state;
}

// Builds the chain frame, then panel, then content: a full-size ScrimFrame, an OverlayPanel in it,
// and a zero-margin layout holding content. The tap handler keeps only a weak reference, so a tap
// after the state is gone does nothing, and it closes only live, dismissible routes, with no
// result.
std::shared_ptr<RouteState> Navigator::makeOverlay(QWidget* content, RouteKind kind, bool dismissible, int maxWidth,
                                                   double maxHeightFactor, int cornerRadius, int inset) {
  auto state = std::make_shared<RouteState>();
  state->kind = kind;
  state->content = content;
  state->navigator = this;
  state->dismissible = dismissible;
  state->maxWidth = maxWidth;
  state->maxHeightFactor = maxHeightFactor;
  state->cornerRadius = cornerRadius;
  state->inset = inset;

  auto* frame = new ScrimFrame(this);
  std::weak_ptr<RouteState> weak = state;
  frame->onTap = [this, weak] {
    auto s = weak.lock();
    if (s && !s->gone && s->dismissible) closeRoute(s, std::nullopt);
  };
  auto* panel = new OverlayPanel(frame, cornerRadius, kind == RouteKind::BottomSheet);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(content);
  // Lets eventFilter() place the panel again whenever its layout asks for a new size, for example
  // when the content grows.
  panel->installEventFilter(this);
  // A sheet rises from the bottom edge, where the snack bars stand.
  if (kind == RouteKind::BottomSheet) SnackBarClearance::keepClear(panel);
  state->frame = frame;
  state->panel = panel;
  frame->setGeometry(rect());
  return state;
}

// The current top's focused widget is saved only when the new route goes on the very top, so
// focusTop() can restore it once that route is uncovered.
void Navigator::insertAt(std::size_t index, const std::shared_ptr<RouteState>& state) {
  if (auto current = top(); current.isValid() && index == stack_.size()) {
    current.state()->savedFocus = QApplication::focusWidget();
  }
  stack_.insert(stack_.begin() + static_cast<std::ptrdiff_t>(index), state);
}

RouteHandle Navigator::pushRoute(QWidget* page) {
  auto state = makePage(page);
  insertAt(stack_.size(), state);
  refresh();
  return RouteHandle(state);
}

// The new page is inserted directly above the old route, and the old route is detached afterwards,
// so the new page takes exactly its position. Example: replacing B in [A, B, C] with D gives [A,
// D, C].
RouteHandle Navigator::replaceRoute(const QWidget* old, QWidget* page, RouteResult oldResult) {
  auto oldState = routeOf(old).state();
  auto state = makePage(page);
  if (!oldState) {
    insertAt(stack_.size(), state);
  } else {
    // routeOf() finds only routes on the stack, so this find() always lands on oldState.
    const auto pos = static_cast<std::size_t>(std::find(stack_.begin(), stack_.end(), oldState) - stack_.begin());
    stack_.insert(stack_.begin() + static_cast<std::ptrdiff_t>(pos + 1), state);
    detach(oldState, std::move(oldResult));
  }
  refresh();
  return RouteHandle(state);
}

// Detaches from the top down over a copy, because detach() erases from stack_. Each removed route
// resolves with no result before the new page goes onto the empty stack.
RouteHandle Navigator::clearAndPushRoute(QWidget* page) {
  auto routes = stack_;
  for (auto it = routes.rbegin(); it != routes.rend(); ++it) detach(*it, std::nullopt);
  auto state = makePage(page);
  insertAt(stack_.size(), state);
  refresh();
  return RouteHandle(state);
}

// Unlike maybePop(), this ignores the route's kind, its dismissible flag and its back handler.
bool Navigator::pop(RouteResult result) {
  if (stack_.size() <= 1) return false;
  detach(stack_.back(), std::move(result));
  refresh();
  return true;
}

// Detaches from the top down to index 1 over a copy. Example: with [A, B, C] it detaches C, then
// B, and leaves A.
void Navigator::popToFirst() {
  if (stack_.size() <= 1) return;
  auto routes = stack_;
  for (std::size_t i = routes.size() - 1; i >= 1; --i) detach(routes[i], std::nullopt);
  refresh();
}

// The back handler is asked last, so it runs only when the removal would otherwise happen. A last
// page is kept, but a last dismissible overlay can still be removed.
bool Navigator::maybePop() {
  if (stack_.empty()) return false;
  auto state = stack_.back();
  if (state->kind != RouteKind::Page && !state->dismissible) return false;
  if (state->kind == RouteKind::Page && stack_.size() <= 1) return false;
  if (state->backHandler && !state->backHandler()) return false;
  if (state->gone) return false;  // the handler closed it itself
  detach(state, std::nullopt);
  refresh();
  return true;
}

// A route that is covered gets false, so a back button under a dialog cannot remove the dialog.
bool Navigator::back(const QWidget* from) {
  auto state = routeOf(from).state();
  if (!state || stack_.empty() || stack_.back() != state) return false;
  return maybePop();
}

// A dialog uses the full height factor of 1.0; only its inset narrows the space in placeOverlay().
RouteHandle Navigator::openDialog(QWidget* content, DialogOptions options) {
  auto state = makeOverlay(content, RouteKind::Dialog, options.dismissible, options.maxWidth, 1.0, options.cornerRadius,
                           options.inset);
  insertAt(stack_.size(), state);
  refresh();
  return RouteHandle(state);
}

// The state is never inserted, so refresh(), routeOf() and eventFilter() ignore it until
// openPrepared().
RouteHandle Navigator::prepareDialog(QWidget* content, DialogOptions options) {
  auto state = makeOverlay(content, RouteKind::Dialog, options.dismissible, options.maxWidth, 1.0, options.cornerRadius,
                           options.inset);
  QWidget* frame = state->frame;
  frame->hide();
  // Polish and lay out now, top-down, so that opening only redoes what the
  // caller changes afterwards. Hidden widgets get no resize events, so each
  // layout is run by hand.
  frame->ensurePolished();
  placeOverlay(state);
  const QList<QWidget*> widgets = state->panel->findChildren<QWidget*>();
  if (QLayout* layout = state->panel->layout()) layout->activate();
  for (QWidget* widget : widgets) {
    if (QLayout* layout = widget->layout()) layout->activate();
  }
  return RouteHandle(state);
}

// The guard turns away a dropped handle, one from another navigator, and one already stacked, so
// opening it twice does not insert it twice.
RouteHandle Navigator::openPrepared(const RouteHandle& prepared) {
  const auto& state = prepared.state();
  if (!state || state->gone || state->navigator != this || std::find(stack_.begin(), stack_.end(), state) != stack_.end())
    return prepared;
  insertAt(stack_.size(), state);
  refresh();
  return prepared;
}

RouteHandle Navigator::openBottomSheet(QWidget* content, BottomSheetOptions options) {
  auto state = makeOverlay(content, RouteKind::BottomSheet, options.dismissible, options.maxWidth,
                           options.maxHeightFactor, options.cornerRadius, 0);
  insertAt(stack_.size(), state);
  refresh();
  return RouteHandle(state);
}

// Default options with only the kind changed.
void Navigator::showSnackBar(const QString& text, SnackKind kind) {
  SnackBarOptions options;
  options.kind = kind;
  snackBars_->show(text, options);
}

void Navigator::showSnackBar(const QString& text, const SnackBarOptions& options) { snackBars_->show(text, options); }

RouteHandle Navigator::top() const { return stack_.empty() ? RouteHandle() : RouteHandle(stack_.back()); }

QList<RouteHandle> Navigator::routes() const {
  QList<RouteHandle> list;
  for (const auto& state : stack_) list.append(RouteHandle(state));
  return list;
}

// For an overlay this is the content widget, not its frame or panel.
QWidget* Navigator::currentContext() const { return stack_.empty() ? nullptr : stack_.back()->content.data(); }

// Searches the stacked routes only, so a prepared or detached route's frame gives null.
std::shared_ptr<RouteState> Navigator::stateForFrame(const QWidget* frame) const {
  for (const auto& state : stack_) {
    if (state->frame == frame) return state;
  }
  return nullptr;
}

// Climbs to the ancestor that is a direct child of this navigator and decides there. A widget with
// no such ancestor, or whose ancestor is not a stacked frame, gets an invalid handle.
RouteHandle Navigator::routeOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->parentWidget() == this) {
      auto state = stateForFrame(w);
      return state ? RouteHandle(state) : RouteHandle();
    }
  }
  return RouteHandle();
}

// Ignores null, gone or foreign states. A route that is not stacked (a prepared dialog) is dropped
// without a refresh, because the stack is unchanged; a stacked one goes through detach() and
// refresh().
void Navigator::closeRoute(const std::shared_ptr<RouteState>& state, RouteResult result) {
  if (!state || state->gone || state->navigator != this) return;
  if (std::find(stack_.begin(), stack_.end(), state) == stack_.end()) {
    // A prepared dialog that was never opened: dropped unseen.
    state->gone = true;
    if (QWidget* frame = state->frame) {
      frame->setProperty(kGoneProperty, true);
      frame->deleteLater();
    }
    resumeAll(std::exchange(state->waiters, {}));
    return;
  }
  detach(state, std::move(result));
  refresh();
}

// Detaching a route twice is a no-op. The gone flag and the frame's marker are set before the
// waiters resume, so isMounted() and the handle already read gone when an awaiting coroutine runs.
void Navigator::detach(const std::shared_ptr<RouteState>& state, RouteResult result) {
  auto it = std::find(stack_.begin(), stack_.end(), state);
  if (it == stack_.end() || state->gone) return;
  stack_.erase(it);
  state->gone = true;
  state->result = std::move(result);
  if (QWidget* frame = state->frame) {
    frame->setProperty(kGoneProperty, true);
    // Hidden at once, so the frame disappears even while its deletion waits.
    frame->hide();
    // Later, not now: the route may be closing itself from one of its own
    // event handlers or coroutines.
    if (teardownHolds_ > 0) heldFrames_.append(frame);
    else frame->deleteLater();
  }
  resumeAll(std::exchange(state->waiters, {}));
}

void Navigator::holdTeardown() { ++teardownHolds_; }

// A release at zero is ignored. Only the release that brings the count to zero frees the held
// frames, and frames destroyed meanwhile are skipped through their QPointer.
void Navigator::releaseTeardown() {
  if (teardownHolds_ == 0 || --teardownHolds_ > 0) return;
  for (const QPointer<QWidget>& frame : std::exchange(heldFrames_, {})) {
    if (frame) frame->deleteLater();
  }
}

// Example: for [P0, P1, D2, S3], topPage is 1 and topOverlay is 3, so P0 is hidden, P1 and D2 are
// visible but covered, and S3 is visible and takes input. With no page at all, topPage stays at
// stack_.size() and every route is visible.
void Navigator::refresh() {
  // Only the top-most page is shown, with every overlay above it.
  std::size_t topPage = stack_.size();
  for (std::size_t i = stack_.size(); i-- > 0;) {
    if (stack_[i]->kind == RouteKind::Page) {
      topPage = i;
      break;
    }
  }
  // What lies under the top dialog or sheet stays in sight behind the scrim
  // but takes no input: the scrim keeps the mouse off it, and being disabled
  // keeps the keyboard and assistive technology off it too.
  std::size_t topOverlay = 0;
  // With no overlay, topOverlay stays 0, so i < topOverlay never holds and nothing is covered.
  for (std::size_t i = stack_.size(); i-- > 0;) {
    if (stack_[i]->kind != RouteKind::Page) {
      topOverlay = i;
      break;
    }
  }
  for (std::size_t i = 0; i < stack_.size(); ++i) {
    QWidget* frame = stack_[i]->frame;
    if (!frame) continue;
    const bool visible = topPage == stack_.size() || i >= topPage;
    frame->setGeometry(rect());
    if (stack_[i]->kind != RouteKind::Page) placeOverlay(stack_[i]);
    setCovered(frame, visible && i < topOverlay);
    frame->setVisible(visible);
    // Raising in stack order leaves the last route topmost; the current snack bar is then raised
    // above all of them.
    frame->raise();
  }
  if (QWidget* bar = snackBars_->currentBar()) bar->raise();
  snackBars_->relayout();

  auto current = stack_.empty() ? nullptr : stack_.back();
  // Focus moves and the guard is armed only when the top route itself changed, so removing a lower
  // route leaves focus alone.
  if (current != lastTop_.lock()) {
    lastTop_ = current;
    // Whatever comes on top, opened or uncovered, and scrim included: the
    // rest of the click or key that brought it there is not its to take.
    if (current) OpeningGuard::arm(current->frame);
    focusTop();
  }
  emit routesChanged();
}

// Example: a dialog with inset 24 and maxWidth 560 in a 1000×700 window gets width min(952, 560) =
// 560 and x = 220, with at most 652 of height, centred. A bottom sheet with factor 0.9 gets at
// most 630 and stands on the bottom edge.
void Navigator::placeOverlay(const std::shared_ptr<RouteState>& state) {
  QWidget* panel = state->panel;
  if (!panel) return;
  const int inset = state->kind == RouteKind::Dialog ? state->inset : 0;
  int width = std::max(0, this->width() - 2 * inset);
  if (state->maxWidth > 0) width = std::min(width, state->maxWidth);
  const int availableHeight = static_cast<int>((this->height() - 2 * inset) *
                                               (state->kind == RouteKind::BottomSheet ? state->maxHeightFactor : 1.0));
  int height = panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height();
  // The lower bound is capped at the available height, so the minimum never exceeds the maximum. A
  // negative available height clamps the panel to zero.
  height = std::clamp(height, std::min(panel->minimumSizeHint().height(), availableHeight), std::max(0, availableHeight));
  const int x = (this->width() - width) / 2;
  const int y = state->kind == RouteKind::BottomSheet ? this->height() - height : (this->height() - height) / 2;
  panel->setGeometry(x, y, width, height);
}

// Tries, in order: the focus saved when this route was covered, if that widget is still visible
// and inside the route's frame; the first eligible control of the page or of the overlay's panel;
// the panel itself; the navigator. refocusing_ stops onFocusChanged() from reacting to these
// moves.
void Navigator::focusTop() {
  if (stack_.empty()) return;
  const auto& state = stack_.back();
  refocusing_ = true;
  if (state->savedFocus && state->savedFocus->isVisible() && isInside(state->savedFocus, state->frame)) {
    state->savedFocus->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* first = firstFocusable(state->kind == RouteKind::Page ? state->frame.data() : state->panel.data())) {
    first->setFocus(Qt::OtherFocusReason);
  } else if (state->panel) {
    state->panel->setFocus(Qt::OtherFocusReason);
  } else {
    setFocus(Qt::OtherFocusReason);
  }
  refocusing_ = false;
}

void Navigator::onFocusChanged(QWidget*, QWidget* now) {
  // Keyboard focus must not wander under a dialog or sheet.
  if (refocusing_ || !now || stack_.empty() || now == this || !isInside(now, this)) return;
  const auto& state = stack_.back();
  // Only an overlay on top pulls focus back; with a page on top, focus moves freely.
  if (state->kind == RouteKind::Page || !state->frame) return;
  if (!isInside(now, state->frame)) focusTop();
}

void Navigator::keyPressEvent(QKeyEvent* event) {
  // Esc reaches here when the focused control has no use for it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    // Esc is accepted even when maybePop() refuses, so it does not travel on to the parent widget.
    maybePop();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Unlike refresh(), this changes no visibility or focus; it only refits frames and overlay panels
// to the new size.
void Navigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const auto& state : stack_) {
    if (state->frame) state->frame->setGeometry(rect());
    if (state->kind != RouteKind::Page) placeOverlay(state);
  }
  snackBars_->relayout();
}

// Installed by makeOverlay() on overlay panels. A LayoutRequest means the content's size hint may
// have changed, so the matching stacked route is placed again. A prepared dialog's panel is not on
// the stack, so it is placed again only when it is opened.
bool Navigator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    for (const auto& state : stack_) {
      if (state->panel == watched) placeOverlay(state);
    }
  }
  return QWidget::eventFilter(watched, event);
}
