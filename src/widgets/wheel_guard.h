#pragma once

#include <QObject>

// The wheel changes a drop-down's or a spin box's value only while that
// control has focus: over one that does not, the wheel scrolls the page it
// stands on, so scrolling a form never changes a choice on the way. Such a
// control no longer takes focus from the wheel either (a click or Tab gives
// it). For every drop-down and spin box of the program; install once, after
// the application object exists (the application does so at start).
class WheelGuard : public QObject {
  Q_OBJECT

 public:
  static void install();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
};
