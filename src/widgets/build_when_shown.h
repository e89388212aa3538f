#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Builds a widget's content when somebody can see it. A request made while
// the widget stands hidden (a shell tab nobody has opened yet, or one the
// user left) is kept and carried out when the widget is next shown, from the
// data its screen holds by then; several requests while hidden build once.
// A widget without a parent (not placed anywhere yet) builds at once, so a
// screen built on its own shows its content as before.
class BuildWhenShown : public QObject {
 public:
  BuildWhenShown(QWidget* widget, std::function<void()> build);

  // Builds now when the widget can be seen, or at its next show.
  void request();
  // A build is waiting for the next show.
  bool pending() const { return pending_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* widget_;
  std::function<void()> build_;
  bool pending_ = false;
};
