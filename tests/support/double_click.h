#pragma once

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>

namespace kaveron::test {

// The widget that a click at `at` (in `window`'s coordinates) reaches now.
inline QWidget* widgetAt(QWidget* window, QPoint at) {
  QWidget* under = window->childAt(at);
  return under ? under : window;
}

// A double click at `at` as a mouse sends it: press and release on whatever
// lies there, then, within the double-click interval, the second press (a
// double-click event, as the toolkit delivers it) and its release on
// whatever lies there by then. `between` runs after the first click, for
// what the first click's work does meanwhile (an answer that arrives).
inline void doubleClickAt(QWidget* window, QPoint at, const std::function<void()>& between = {}) {
  QWidget* first = widgetAt(window, at);
  QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->mapFrom(window, at));
  if (between) between();
  // QTest spaces its clicks out by the double-click interval; the second
  // click of a double click comes within it.
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QWidget* second = widgetAt(window, at);
  const QPoint local = second->mapFrom(window, at);
  const QPointer<QWidget> pressed = second;
  QTest::mouseDClick(second, Qt::LeftButton, Qt::NoModifier, local);
  // The release goes where the press went, as the pointer's grab sends it.
  QWidget* released = pressed ? pressed.data() : widgetAt(window, at);
  QTest::mouseRelease(released, Qt::LeftButton, Qt::NoModifier, released->mapFrom(window, at));
}

}  // namespace kaveron::test
