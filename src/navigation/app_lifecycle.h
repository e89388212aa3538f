#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The application's life cycle on a desktop: paused while its window is
// minimised or hidden, resumed when it is shown again. Moving the focus to
// another window is neither.
class AppLifecycle : public QObject {
  Q_OBJECT

 public:
  enum class State { Resumed, Paused };

  // The process-wide observer of the main window.
  static AppLifecycle& instance();

  explicit AppLifecycle(QObject* parent = nullptr);

  // Follows `window` from now on (one window at a time).
  void observe(QWidget* window);
  State state() const { return state_; }

 signals:
  void paused();
  void resumed();
  void stateChanged(AppLifecycle::State state);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void update();

  QPointer<QWidget> window_;
  State state_ = State::Resumed;
};
