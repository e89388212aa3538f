/*
 * Follows one window's visibility through an event filter: observe() sets the starting state
 * without emitting anything, and each later Show, Hide or window-state change recomputes it.
 * Signals are emitted only when the state really changes.
 */
#include "navigation/app_lifecycle.h"

#include <QEvent>
#include <QWidget>

AppLifecycle& AppLifecycle::instance() {
  static AppLifecycle* lifecycle = new AppLifecycle;  // lives to the end of the process
  return *lifecycle;
}

AppLifecycle::AppLifecycle(QObject* parent) : QObject(parent) {}

void AppLifecycle::observe(QWidget* window) {
  // Only one window is filtered at a time, so the previous one stops reporting before the new one
  // is taken.
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) {
    window_->installEventFilter(this);
    state_ = (window_->isVisible() && !window_->isMinimized()) ? State::Resumed : State::Paused;
  }
}

bool AppLifecycle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowStateChange: update(); break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void AppLifecycle::update() {
  if (!window_) return;
  const State next = (window_->isVisible() && !window_->isMinimized()) ? State::Resumed : State::Paused;
  // An event that leaves the outcome unchanged, such as a Show on an already visible window, emits
  // nothing.
  if (next == state_) return;
  state_ = next;
  emit stateChanged(state_);
  if (state_ == State::Paused) {
    emit paused();
  } else {
    emit resumed();
  }
}
