#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace kaveron::test {

// One stop of the Tab chain as a keyboard user meets it.
struct TabStop {
  QWidget* widget;
  QString name;    // what a reader says
  QRect onWindow;  // where it stands
};

// The stops Tab visits from the focused control until it comes back to it
// (at most `limit`): the window must be active and a control focused.
inline QList<TabStop> walkTabChain(int limit = 40) {
  QList<TabStop> stops;
  QWidget* first = QApplication::focusWidget();
  if (!first) return stops;
  QWidget* at = first;
  for (int i = 0; i < limit; ++i) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(at);
    stops.append(
        {at, a ? a->text(QAccessible::Name) : QString(), QRect(at->mapTo(at->window(), QPoint(0, 0)), at->size())});
    QTest::keyClick(at, Qt::Key_Tab);
    at = QApplication::focusWidget();
    if (!at || at == first) break;
  }
  return stops;
}

inline QStringList namesOf(const QList<TabStop>& stops) {
  QStringList names;
  for (const TabStop& stop : stops) names << stop.name;
  return names;
}

// Every stop is named and seen in the window, and the chain reads the page
// from top to bottom, left to right within a row.
inline void expectNamedVisibleInScreenOrder(const QList<TabStop>& stops, const QWidget& window) {
  for (qsizetype i = 0; i < stops.size(); ++i) {
    const TabStop& stop = stops[i];
    SCOPED_TRACE(QStringLiteral("stop %1 %2 (%3)")
                     .arg(i)
                     .arg(stop.name, QString::fromLatin1(stop.widget->metaObject()->className()))
                     .toStdString());
    EXPECT_FALSE(stop.name.isEmpty()) << "a stop without a name";
    EXPECT_TRUE(stop.widget->isVisible());
    EXPECT_TRUE(window.rect().intersects(stop.onWindow)) << "a stop outside the window";
    EXPECT_GE(stop.onWindow.width() * stop.onWindow.height(), 16) << "a stop too small to see";
    if (i == 0) continue;
    const QRect before = stops[i - 1].onWindow;
    const bool sameRow = before.top() < stop.onWindow.bottom() && stop.onWindow.top() < before.bottom();
    if (sameRow)
      EXPECT_GT(stop.onWindow.center().x(), before.center().x()) << "a stop left of the one before on its row";
    else EXPECT_GT(stop.onWindow.top(), before.top()) << "a stop above the one before";
  }
}

}  // namespace kaveron::test
