#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

// Keeps a widget (and everything in it) from repainting until released, or
// at the latest after `cap`: for a change of screen whose next state follows
// in a moment, so that the two are painted once together instead of the
// passing one in between. A widget whose updates were already off is left
// as it was.
class RepaintHold {
 public:
  RepaintHold(QWidget* widget, std::chrono::milliseconds cap);
  ~RepaintHold();
  RepaintHold(const RepaintHold&) = delete;
  RepaintHold& operator=(const RepaintHold&) = delete;

  void release();

 private:
  QPointer<QWidget> widget_;
  QTimer cap_;
};
