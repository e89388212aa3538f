#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "navigation/navigator.h"
#include "navigation/opening_guard.h"
#include "support/double_click.h"

namespace {

using kaveron::test::doubleClickAt;

// The first page a click opens in the program, with a button where the
// pointer is: the double click's second click is dropped there too.
TEST(OpeningGuard, TheFirstPageAClickOpensIgnoresTheRestOfThatDoubleClick) {
  QWidget window;
  window.resize(300, 200);
  auto* opener = new QPushButton(QStringLiteral("Buka"), &window);
  opener->setGeometry(50, 50, 200, 100);
  auto* page = new QWidget(&window);
  page->setGeometry(window.rect());
  page->hide();
  auto* underPointer = new QPushButton(QStringLiteral("Pilih"), page);
  underPointer->setGeometry(opener->geometry());
  QObject::connect(opener, &QPushButton::clicked, page, [page] {
    page->show();
    page->raise();
    OpeningGuard::arm(page);
  });
  window.show();
  QSignalSpy chosen(underPointer, &QPushButton::clicked);

  QTest::mouseClick(opener, Qt::LeftButton);
  ASSERT_TRUE(page->isVisible());
  // The second click of the double click (QTest spaces its clicks out by the
  // double-click interval).
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QTest::mouseClick(underPointer, Qt::LeftButton);
  EXPECT_EQ(chosen.count(), 0);
  QTest::mouseClick(underPointer, Qt::LeftButton);
  EXPECT_EQ(chosen.count(), 1) << "a click of its own, later";
}

// Whatever the navigator puts on top, by any way of putting it there, takes
// nothing of the double click that put it there: not the scrim of a
// dismissible dialog or sheet (which would close it), not a button that
// lies under the pointer on a page pushed, prepared or uncovered.
TEST(OpeningGuard, EveryRouteTheNavigatorPutsOnTopIgnoresTheRestOfTheClick) {
  enum class Way { Push, Replace, ClearAndPush, Dialog, PreparedDialog, Sheet, Uncover };
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"push", Way::Push},
              {"replace", Way::Replace},
              {"clear and push", Way::ClearAndPush},
              {"dialog", Way::Dialog},
              {"prepared dialog", Way::PreparedDialog},
              {"bottom sheet", Way::Sheet},
              {"uncovered page", Way::Uncover}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    Navigator nav;
    nav.resize(480, 640);
    auto* base = new QWidget;
    // Top left: a dialog or sheet stands in the middle or at the bottom, so
    // the second click meets the scrim there.
    auto* opener = new QPushButton(QStringLiteral("Buka"), base);
    opener->setGeometry(10, 10, 120, 40);
    nav.pushRoute(base);
    nav.show();
    int taken = 0;
    const auto pageWithButton = [&taken, opener] {
      auto* page = new QWidget;
      auto* under = new QPushButton(QStringLiteral("Pilih"), page);
      under->setGeometry(opener->geometry());
      QObject::connect(under, &QPushButton::clicked, [&taken] { ++taken; });
      return page;
    };
    RouteHandle prepared;
    if (w.way == Way::PreparedDialog) prepared = nav.prepareDialog(new QWidget);
    RouteHandle covering;
    if (w.way == Way::Uncover) {
      // A route over the base whose button, where the opener lies, closes it.
      auto* cover = new QWidget;
      auto* closer = new QPushButton(QStringLiteral("Tutup"), cover);
      closer->setGeometry(opener->geometry());
      covering = nav.pushRoute(cover);
      QObject::connect(closer, &QPushButton::clicked, [covering] { covering.close(); });
      QObject::connect(opener, &QPushButton::clicked, [&taken] { ++taken; });
    }
    RouteHandle opened;
    QObject::connect(opener, &QPushButton::clicked, [&] {
      switch (w.way) {
        case Way::Push: opened = nav.pushRoute(pageWithButton()); break;
        case Way::Replace: opened = nav.replaceRoute(base, pageWithButton()); break;
        case Way::ClearAndPush: opened = nav.clearAndPushRoute(pageWithButton()); break;
        case Way::Dialog: opened = nav.openDialog(new QWidget); break;
        case Way::PreparedDialog: opened = nav.openPrepared(prepared); break;
        case Way::Sheet: opened = nav.openBottomSheet(new QWidget); break;
        case Way::Uncover: break;
      }
    });
    const QPoint at = opener->geometry().center();

    doubleClickAt(&nav, at);
    if (w.way == Way::Uncover) {
      EXPECT_TRUE(covering.isGone());
      EXPECT_EQ(nav.top().content(), base);
    } else {
      ASSERT_TRUE(opened.isValid());
      EXPECT_TRUE(opened.isCurrent()) << "the second click closed what the first opened";
    }
    EXPECT_EQ(taken, 0) << "the second click was taken";

    // The cashier's own click, later, is taken.
    QWidget* under = kaveron::test::widgetAt(&nav, at);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&nav, at));
    if (w.way == Way::Dialog || w.way == Way::PreparedDialog || w.way == Way::Sheet)
      EXPECT_TRUE(opened.isGone()) << "a tap on the scrim closes it";
    else EXPECT_EQ(taken, 1);
  }
}

// The second press of a double click counts only where it meets what the
// first press met, unchanged: a stepper tapped twice counts twice, while a
// button whose press started work (it went busy, however briefly) and a
// widget that moved under the pointer when a form folded away take nothing.
TEST(OpeningGuard, TheSecondPressTakesOnlyWhatStayedAsItWas) {
  enum class After { Nothing, BusyAndBack, FoldsAway };
  const struct {
    const char* name;
    After after;
    int firstCount;
    int secondCount;
  } cases[] = {{"a stepper", After::Nothing, 2, 0},
               {"a button that went busy and back", After::BusyAndBack, 1, 0},
               {"a button that folded away", After::FoldsAway, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Navigator nav;
    nav.resize(360, 640);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* first = new QPushButton(QStringLiteral("Simpan Kategori"));
    auto* next = new QPushButton(QStringLiteral("Simpan"));
    column->addWidget(first);
    column->addWidget(next);
    column->addStretch();
    nav.pushRoute(page);
    nav.show();
    QSignalSpy firstPressed(first, &QPushButton::clicked);
    QSignalSpy nextPressed(next, &QPushButton::clicked);
    QObject::connect(first, &QPushButton::clicked, [&] {
      if (c.after == After::BusyAndBack) first->setEnabled(false);
      if (c.after == After::FoldsAway) first->hide();
    });
    const QPoint at = first->mapTo(&nav, first->rect().center());

    doubleClickAt(&nav, at, [&] {
      // The work is done before the second click comes.
      if (c.after == After::BusyAndBack) first->setEnabled(true);
      QCoreApplication::processEvents();
    });
    EXPECT_EQ(firstPressed.count(), c.firstCount);
    EXPECT_EQ(nextPressed.count(), c.secondCount);
  }
}

}  // namespace
