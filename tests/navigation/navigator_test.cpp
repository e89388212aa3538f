/*
 * Tests the Navigator's route stack: pushed pages and overlays, the tasks that wait for a route's
 * result, back handling, and what happens to widgets under a route and after it closes. It also
 * covers snack bars, width breakpoints and the NavigatorKey. Each NavigatorTest starts with a
 * shown navigator holding one "home" page. A route's result is read by running its task with
 * runTask, so each test ends the route before running the task. RouteHandle reports isActive,
 * isCurrent and isGone as a route moves through the stack.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "navigation/navigator_key.h"
#include "navigation/teardown_hold.h"
#include "support/run_task.h"
#include "theme/app_palette.h"

using kaveron::test::runTask;

namespace {

// The line edit gives each page a focusable child, so Escape can reach the page and typed text can
// be checked after the page is uncovered.
QWidget* page(const QString& name) {
  auto* w = new QWidget;
  w->setObjectName(name);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(new QLineEdit(w));
  return w;
}

QWidget* dialogBody(const QString& text) {
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(new QLabel(text, w));
  return w;
}

class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nav.resize(800, 600);
    nav.show();
    nav.pushRoute(page("home"));
  }
  // Gives an empty name when there is no current context, so comparisons never dereference null.
  QString topName() const { return nav.currentContext() ? nav.currentContext()->objectName() : QString(); }
  // Sends Escape to whatever holds focus, or to the navigator when nothing does, the way a real
  // key press arrives.
  void pressEscape() {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &nav, Qt::Key_Escape);
  }
  // The scrim is the grandparent of the top route's content, and the click lands at (2, 2) on the
  // scrim itself.
  void tapScrim() {
    QWidget* scrim = nav.top().content()->parentWidget()->parentWidget();
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(2, 2));
  }

  Navigator nav;
};

// RouteHandle::of finds the route from any widget inside the page, and the task completes with the
// value given to closeWith.
TEST_F(NavigatorTest, PushResolvesWithTheValueThePageClosesWith) {
  QWidget* details = page("details");
  auto task = nav.push<int>(details);
  EXPECT_EQ(topName(), "details");
  EXPECT_EQ(nav.depth(), 2);

  RouteHandle::of(details->findChild<QLineEdit*>()).closeWith(42);
  EXPECT_EQ(topName(), "home");
  EXPECT_EQ(runTask(std::move(task)), std::optional<int>(42));
}

// An ending that carries no int resolves the task to nullopt and still removes the page. This
// includes a QString result, a plain pop and the back action.
TEST_F(NavigatorTest, ResultOfAnotherTypeOrNoneReadsAsNoResult) {
  struct Case {
    const char* name;
    std::function<void(Navigator&)> finish;
  };
  const Case cases[] = {
      {"pop with a text where a number was expected", [](Navigator& n) { n.popWith(QString("x")); }},
      {"plain pop", [](Navigator& n) { n.pop(); }},
      {"back action", [](Navigator& n) { n.maybePop(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = nav.push<int>(page("p"));
    c.finish(nav);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    EXPECT_EQ(nav.depth(), 1);
  }
}

// The back handler is asked on each Escape: false keeps the route and makes maybePop report
// nothing popped, while true removes the route.
TEST_F(NavigatorTest, BackIsRefusedByThePageAndNeverRemovesTheLastOne) {
  bool allow = false;
  int asked = 0;
  auto route = nav.pushRoute(page("form"));
  route.setBackHandler([&] {
    ++asked;
    return allow;
  });

  pressEscape();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(route.isActive());
  EXPECT_FALSE(nav.maybePop());

  allow = true;
  pressEscape();
  EXPECT_TRUE(route.isGone());
  EXPECT_EQ(topName(), "home");

  // The first page stays whatever the back action says.
  EXPECT_FALSE(nav.maybePop());
  EXPECT_FALSE(nav.pop());
  EXPECT_EQ(nav.depth(), 1);
}

// back() acts only for the top page, so for a covered page it returns false and changes nothing.
TEST_F(NavigatorTest, BackFromACoveredPageDoesNothing) {
  QWidget* lower = page("lower");
  nav.pushRoute(lower);
  nav.pushRoute(page("upper"));
  EXPECT_FALSE(nav.back(lower));
  EXPECT_EQ(topName(), "upper");
}

// A dismissible dialog ends on Escape or a scrim tap with no result. A blocking one ignores both
// and ends only through closeWith, whose value reaches the task. Each case ends back at home, so
// the next one starts the same way.
TEST_F(NavigatorTest, DismissibleDialogClosesOnEscapeAndScrimButABlockingOneOnlyByItsHandle) {
  struct Case {
    const char* name;
    bool dismissible;
    bool useEscape;
  };
  const Case cases[] = {
      {"dismissible, escape", true, true},
      {"dismissible, scrim", true, false},
      {"blocking, escape", false, true},
      {"blocking, scrim", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DialogOptions options;
    options.dismissible = c.dismissible;
    auto dialog = nav.openDialog(dialogBody("Halo"), options);
    auto task = dialog.result<QString>();
    ASSERT_EQ(nav.top(), dialog);
    if (c.useEscape) {
      pressEscape();
    } else {
      tapScrim();
    }
    if (c.dismissible) {
      EXPECT_TRUE(dialog.isGone());
      EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    } else {
      EXPECT_TRUE(dialog.isActive());
      dialog.closeWith(QString("ok"));
      EXPECT_EQ(runTask(std::move(task)), std::optional<QString>("ok"));
    }
    EXPECT_EQ(topName(), "home");
  }
}

TEST_F(NavigatorTest, ATapInsideTheDialogDoesNotDismissIt) {
  auto dialog = nav.openDialog(dialogBody("Isi"));
  QTest::mouseClick(dialog.content(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(dialog.isActive());
}

// Closing the lower overlay removes only that route, so the depth drops from 3 to 2 and the dialog
// stays current.
TEST_F(NavigatorTest, ClosingAnOverlayByItsHandleLeavesTheOneAboveIt) {
  auto sheet = nav.openBottomSheet(dialogBody("sheet"));
  auto dialog = nav.openDialog(dialogBody("dialog"));
  sheet.close();
  EXPECT_TRUE(sheet.isGone());
  EXPECT_TRUE(dialog.isCurrent());
  EXPECT_EQ(nav.depth(), 2);
}

// Under a dialog or sheet nothing takes input, also not through assistive
// technology, which reaches a covered control directly: the page and any
// sheet below the top one are disabled while covered and back when not,
// and a control its own screen disabled stays so.
TEST_F(NavigatorTest, WhatLiesUnderAnOverlayTakesNoInputUntilUncovered) {
  // One button is enabled and one was disabled by the page itself, to show that uncovering
  // restores only what the overlay disabled.
  QWidget* home = nav.currentContext();
  auto* add = new QPushButton(QStringLiteral("Tambah Kas Keluar"), home);
  auto* off = new QPushButton(QStringLiteral("Sinkronkan"), home);
  off->setEnabled(false);
  home->layout()->addWidget(add);
  home->layout()->addWidget(off);
  QSignalSpy pressed(add, &QPushButton::clicked);
  // The accessibility press action reaches the button directly, without mouse events passing
  // through the overlay.
  auto pressThroughTheLayer = [](QPushButton* button) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    if (a && a->actionInterface()) a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  };

  auto sheet = nav.openBottomSheet(dialogBody("sheet"));
  EXPECT_FALSE(add->isEnabled());
  pressThroughTheLayer(add);
  auto dialog = nav.openDialog(dialogBody("dialog"));
  EXPECT_FALSE(sheet.content()->isEnabled()) << "a sheet under a dialog is covered too";
  EXPECT_TRUE(dialog.content()->isEnabled());
  dialog.close();
  EXPECT_TRUE(sheet.content()->isEnabled());
  EXPECT_FALSE(add->isEnabled());
  sheet.close();
  EXPECT_TRUE(add->isEnabled());
  EXPECT_FALSE(off->isEnabled());
  // The events are processed before counting, so a press queued while covered would still be seen.
  QCoreApplication::processEvents();
  EXPECT_EQ(pressed.count(), 0) << "pressed while covered";

  pressThroughTheLayer(add);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }));
}

// A prepared dialog stays off the stack and unseen until it is opened; one
// dropped before that never shows, and opening it afterwards does nothing.
TEST_F(NavigatorTest, APreparedDialogIsUnseenUntilOpenedAndADroppedOneNeverShows) {
  // Counting Show events catches a show even if the body were hidden again before isVisible is
  // read.
  int shows = 0;
  struct ShowCounter : QObject {
    int* count;
    explicit ShowCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) ++*count;
      return false;
    }
  };
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "opened" : "dropped");
    shows = 0;
    QWidget* body = dialogBody("Siap");
    ShowCounter counter(&shows);
    body->installEventFilter(&counter);
    // A prepared dialog gets an active handle but stays off the stack, so the depth stays 1 and
    // the body stays hidden.
    RouteHandle prepared = nav.prepareDialog(body);
    auto task = prepared.result<QString>();
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_EQ(topName(), "home");
    EXPECT_FALSE(body->isVisible());
    EXPECT_TRUE(prepared.isActive());
    QPointer<QWidget> watched = body;
    if (open) {
      nav.openPrepared(prepared);
      EXPECT_EQ(nav.top(), prepared);
      EXPECT_TRUE(body->isVisible());
      EXPECT_EQ(shows, 1);
      // Laid out at the dialog's width, as openDialog() would.
      EXPECT_GT(body->width(), 0);
      EXPECT_LE(body->width(), DialogOptions{}.maxWidth);
      prepared.closeWith(QString("ok"));
      EXPECT_EQ(runTask(std::move(task)), std::optional<QString>("ok"));
    } else {
      prepared.close();
      EXPECT_TRUE(prepared.isGone());
      EXPECT_EQ(runTask(std::move(task)), std::nullopt);
      // Opening a dropped handle does nothing: the depth does not change and no Show event
      // arrives.
      nav.openPrepared(prepared);
      EXPECT_EQ(nav.depth(), 1);
      EXPECT_EQ(shows, 0);
    }
    // The body is deleted later in both branches, and the QPointer turns null once it is.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 2000));
    EXPECT_EQ(topName(), "home");
  }
}

// clearAndPushRoute marks every earlier route gone and ends each waiter with nullopt at once. The
// widgets are deleted only when DeferredDelete events are delivered.
TEST_F(NavigatorTest, ClearAndPushResolvesEveryWaiterWithNoResultAndMarksRoutesGoneAtOnce) {
  QWidget* second = page("second");
  auto firstTask = nav.push<int>(second);
  QWidget* third = page("third");
  auto secondTask = nav.push<int>(third);
  auto dialog = nav.openDialog(dialogBody("d"));
  auto dialogTask = dialog.result<int>();
  const auto before = nav.routes();
  QPointer<QWidget> field = third->findChild<QLineEdit*>();
  AliveGuard guard(field);

  auto login = nav.clearAndPushRoute(page("login"));

  // Gone before any event is processed, so a coroutine resuming later knows.
  for (const auto& route : before) EXPECT_TRUE(route.isGone());
  // The guard reports the field dead as soon as its route is gone, while the widget still exists.
  EXPECT_FALSE(guard.alive());
  EXPECT_FALSE(isMounted(second));
  EXPECT_TRUE(field);  // the widgets themselves go only from the event loop
  EXPECT_EQ(nav.depth(), 1);
  EXPECT_EQ(nav.top(), login);
  EXPECT_EQ(topName(), "login");

  EXPECT_EQ(runTask(std::move(firstTask)), std::nullopt);
  EXPECT_EQ(runTask(std::move(secondTask)), std::nullopt);
  EXPECT_EQ(runTask(std::move(dialogTask)), std::nullopt);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(field);
}

// The new page takes the splash's position, so the depth stays 2 and the splash's waiter gets
// nullopt.
TEST_F(NavigatorTest, ReplaceTakesThePlaceOfTheCallerAndPopToFirstKeepsOnlyTheFirst) {
  QWidget* splash = page("splash");
  auto splashRoute = nav.pushRoute(splash);
  auto splashTask = splashRoute.result<int>();
  nav.replaceRoute(splash, page("main"));
  EXPECT_TRUE(splashRoute.isGone());
  EXPECT_EQ(topName(), "main");
  EXPECT_EQ(nav.depth(), 2);
  EXPECT_EQ(runTask(std::move(splashTask)), std::nullopt);

  nav.pushRoute(page("a"));
  nav.openDialog(dialogBody("x"));
  // Pages and dialogs alike are removed down to home.
  nav.popToFirst();
  EXPECT_EQ(nav.depth(), 1);
  EXPECT_EQ(topName(), "home");
}

// A pushed page hides the one beneath it, but a dialog leaves its page visible. The uncovered form
// keeps its typed text, so a covered page is hidden rather than rebuilt.
TEST_F(NavigatorTest, OnlyTheTopPageShowsAndAnUncoveredPageKeepsItsState) {
  QWidget* form = page("form");
  form->findChild<QLineEdit*>()->setText("typed");
  nav.pushRoute(form);
  auto upper = nav.pushRoute(page("upper"));
  EXPECT_FALSE(form->isVisible());

  auto dialog = nav.openDialog(dialogBody("over the page"));
  EXPECT_TRUE(upper.content()->isVisible());  // a dialog does not hide its page
  dialog.close();
  upper.close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->findChild<QLineEdit*>()->text(), "typed");
}

// A closed route's widgets are deleted on the next event loop pass while no TeardownHold exists.
// With nested holds, deletion waits for the outer one to end, and meanwhile the page is hidden and
// has no valid route.
TEST_F(NavigatorTest, ClosedPagesAreTakenApartOnlyOnceTheLastTeardownHoldEnds) {
  QPointer<QWidget> unheld = page("unheld");
  nav.pushRoute(unheld).close();
  QTest::qWait(0);
  EXPECT_TRUE(unheld.isNull());

  QPointer<QWidget> payment = page("payment");
  QPointer<QWidget> dialog = dialogBody("gone too");
  auto outer = std::make_unique<TeardownHold>(&nav);
  {
    TeardownHold inner(&nav);
    nav.pushRoute(payment).close();
    nav.openDialog(dialog).close();
  }
  QTest::qWait(0);
  ASSERT_FALSE(payment.isNull());
  EXPECT_FALSE(payment->isVisible());
  EXPECT_FALSE(dialog.isNull());
  EXPECT_EQ(topName(), "home");
  EXPECT_FALSE(nav.routeOf(payment).isValid());

  outer.reset();
  QTest::qWait(0);
  EXPECT_TRUE(payment.isNull());
  EXPECT_TRUE(dialog.isNull());
}

// Bars show one at a time in the order given, and the queue survives clearAndPushRoute. The first
// moves on after its 40 ms, while hideCurrent moves on at once.
TEST_F(NavigatorTest, SnackBarsQueueInOrderAndSurvivePageChanges) {
  SnackBarOptions quick;
  quick.duration = std::chrono::milliseconds(40);
  quick.kind = SnackKind::Success;
  nav.showSnackBar("satu", quick);
  nav.showSnackBar("dua", SnackKind::Error);
  nav.showSnackBar("tiga", SnackKind::Warning);

  auto& bars = nav.snackBars();
  EXPECT_EQ(bars.currentText(), "satu");
  EXPECT_EQ(bars.currentKind(), SnackKind::Success);
  EXPECT_EQ(bars.queuedCount(), 2);

  nav.clearAndPushRoute(page("elsewhere"));
  EXPECT_EQ(bars.currentText(), "satu");

  QTRY_COMPARE_WITH_TIMEOUT(bars.currentText(), QString("dua"), 2000);
  EXPECT_EQ(bars.currentKind(), SnackKind::Error);
  bars.hideCurrent();
  EXPECT_EQ(bars.currentText(), "tiga");
  bars.hideCurrent();
  EXPECT_FALSE(bars.isShowing());
}

// The bar stays within the 400-pixel window and takes the height its wrapped text needs, so a
// short text gives a shorter bar.
TEST_F(NavigatorTest, ALongSnackBarTextWrapsWhole) {
  nav.resize(400, 800);
  const SnackBarOptions floating;
  nav.showSnackBar("Harga Satuan pada Baris 1 tidak valid: tulis seperti 15.000 atau 15.000,50", floating);
  QWidget* bar = nav.snackBars().currentBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_LE(bar->width(), 400);
  // As tall as the wrapped text with the style sheet's font and padding.
  EXPECT_EQ(bar->height(), bar->heightForWidth(bar->width()));
  const int longHeight = bar->height();
  nav.showSnackBar("satu", floating);
  nav.snackBars().hideCurrent();
  ASSERT_EQ(nav.snackBars().currentText(), "satu");
  EXPECT_LT(nav.snackBars().currentBar()->height(), longHeight);
}

TEST_F(NavigatorTest, SnackBarColoursFollowTheirKind) {
  EXPECT_EQ(SnackBarHost::background(SnackKind::Success), AppPalette::successDark);
  EXPECT_EQ(SnackBarHost::background(SnackKind::Error), AppPalette::dangerDark);
  EXPECT_EQ(SnackBarHost::background(SnackKind::Warning), AppPalette::warning);
  EXPECT_EQ(SnackBarHost::background(SnackKind::Plain), AppPalette::ink);
}

// Before attach, the key has no state or context and showSnackBar does nothing. After attach, it
// reaches the navigator's current page and snack bars.
TEST_F(NavigatorTest, TheKeyReachesTheAttachedNavigatorAndIsHarmlessWithout) {
  NavigatorKey key;
  EXPECT_EQ(key.currentState(), nullptr);
  EXPECT_EQ(key.currentContext(), nullptr);
  key.showSnackBar("tidak ada jendela");  // nothing to show it on; no crash

  key.attach(&nav);
  EXPECT_EQ(key.currentContext()->objectName(), "home");
  key.showSnackBar("ada");
  EXPECT_EQ(nav.snackBars().currentText(), "ada");
}

// A widget on no navigator counts as mounted but has no valid route, and only null counts as
// unmounted here.
TEST_F(NavigatorTest, AWidgetOnNoNavigatorCountsAsMounted) {
  QWidget loose;
  EXPECT_TRUE(isMounted(&loose));
  EXPECT_FALSE(RouteHandle::of(&loose).isValid());
  EXPECT_FALSE(isMounted(nullptr));
}

// Each bound is inclusive (600, 1080 and 1440), one pixel less falls below it, and a wider class
// also counts as every narrower one.
TEST(Breakpoints, AreInclusiveOnTheWindowWidth) {
  struct Case {
    int width;
    bool tablet, desktop, large;
  };
  const Case cases[] = {{599, false, false, false}, {600, true, false, false}, {1079, true, false, false},
                        {1080, true, true, false},  {1439, true, true, false}, {1440, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(isTabletWidth(c.width), c.tablet);
    EXPECT_EQ(isDesktopWidth(c.width), c.desktop);
    EXPECT_EQ(isLargeDesktopWidth(c.width), c.large);
  }
}

}  // namespace
