#pragma once

#include <QWidget>

// A screen that lives in one tab of the main shell. The shell creates it once,
// keeps it alive as long as the shell lives (so it keeps its own state while
// another tab shows) and tells it when to reload. Every call only starts work
// and returns at once; the shell never waits for a tab.
//
// A tab the user may not see is never created, so its screen loads nothing.
// A screen loads nothing on its own either: what it shows belongs to the
// current outlet, which the shell may still be looking up when the screen is
// made. Until start() the screen shows its loading state and takes no input,
// so no reload of the user's reaches the server before the outlet is known.
class ShellTabScreen : public QWidget {
  Q_OBJECT

 public:
  explicit ShellTabScreen(QWidget* parent = nullptr);

  // The current outlet is known: the screen takes input and sends its first
  // loads. Only the first call counts.
  void start();
  bool isStarted() const { return started_; }

  // The user selected this tab, also when it was selected already.
  virtual void refreshData() = 0;
  // The user moved to another outlet: "outlet_id" and "outlet_name" in the
  // preferences store already name the new one.
  virtual void refreshAfterOutletSwitch() = 0;
  // The shell stored the name of the current outlet after it looked it up
  // (the session named an outlet but no name). Most tabs ignore it.
  virtual void refreshOutletName() {}
  // An outlet switch has been asked for and its answer is not in (true), or
  // it is over (false): a screen that sells holds its sales meanwhile.
  virtual void holdForOutletSwitch(bool pending) { Q_UNUSED(pending); }

 protected:
  // The screen's first loads, once, from start().
  virtual void startLoading() = 0;
  // The width the breakpoints are read at: the window's, or the screen's own
  // while it stands in no window yet.
  int windowWidth() const;

 private:
  bool started_ = false;
};
