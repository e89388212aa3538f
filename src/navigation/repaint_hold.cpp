/*
 * Turns a widget's updates off, then back on at most once: by release(), the cap timer or
 * destruction, whichever comes first.
 */
#include "navigation/repaint_hold.h"

#include <utility>

RepaintHold::RepaintHold(QWidget* widget, std::chrono::milliseconds cap) {
  // A widget already frozen leaves widget_ null, so release() changes nothing.
  if (!widget || !widget->updatesEnabled()) return;
  widget_ = widget;
  widget->setUpdatesEnabled(false);
  cap_.setSingleShot(true);
  QObject::connect(&cap_, &QTimer::timeout, [this] { release(); });
  cap_.start(cap);
}

RepaintHold::~RepaintHold() { release(); }

void RepaintHold::release() {
  cap_.stop();
  if (QWidget* widget = std::exchange(widget_, nullptr)) widget->setUpdatesEnabled(true);
}
