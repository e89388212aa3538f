/*
 * Once observing a window, AppLifecycle emits paused when the window is hidden or minimised, and
 * resumed when it is shown or restored. Activation and deactivation alone change nothing.
 * QSignalSpy counts pin one emission per transition.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QSignalSpy>
#include <QWidget>

#include "navigation/app_lifecycle.h"

TEST(AppLifecycle, PausesWhenHiddenOrMinimisedAndResumesWhenShownButIgnoresFocus) {
  QWidget window;
  window.resize(300, 200);
  window.show();
  AppLifecycle lifecycle;
  lifecycle.observe(&window);
  QSignalSpy paused(&lifecycle, &AppLifecycle::paused);
  QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
  ASSERT_EQ(lifecycle.state(), AppLifecycle::State::Resumed);

  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(&window, &deactivate);
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&window, &activate);
  EXPECT_EQ(paused.count(), 0);
  EXPECT_EQ(resumed.count(), 0);

  window.hide();
  EXPECT_EQ(paused.count(), 1);
  EXPECT_EQ(lifecycle.state(), AppLifecycle::State::Paused);
  window.show();
  EXPECT_EQ(resumed.count(), 1);

  // Unlike hide and show, the minimised state is counted only after processEvents has run.
  window.setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_EQ(paused.count(), 2);
  window.setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  EXPECT_EQ(resumed.count(), 2);
}
