#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/build_when_shown.h"

namespace {

// A page that counts its builds, as a shell tab rebuilds its content.
struct CountingPage {
  explicit CountingPage(QWidget* parent = nullptr) : widget(new QWidget(parent)) {
    new QVBoxLayout(widget);
    build = new BuildWhenShown(widget, [this] {
      ++builds;
      widget->layout()->addWidget(new QLabel(QStringLiteral("built %1").arg(builds)));
    });
  }
  bool contentShown() const {
    const QList<QLabel*> labels = widget->findChildren<QLabel*>();
    return !labels.isEmpty() && labels.last()->isVisible();
  }
  QWidget* widget;
  BuildWhenShown* build;
  int builds = 0;
};

TEST(BuildWhenShown, AWidgetOnItsOwnOrInSightBuildsAtOnce) {
  QWidget alone;
  int builds = 0;
  BuildWhenShown own(&alone, [&] { ++builds; });
  own.request();
  EXPECT_EQ(builds, 1);

  QWidget window;
  CountingPage page(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  page.build->request();
  page.build->request();
  EXPECT_EQ(page.builds, 2);
  EXPECT_FALSE(page.build->pending());
}

// The tab nobody opened builds once, when it is first shown; leaving it and
// coming back after more requests builds once more.
TEST(BuildWhenShown, AHiddenTabBuildsOnceWhenShown) {
  QStackedWidget stack;
  CountingPage first, second;
  stack.addWidget(first.widget);
  stack.addWidget(second.widget);
  stack.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));

  second.build->request();
  second.build->request();
  EXPECT_EQ(second.builds, 0);
  EXPECT_TRUE(second.build->pending());

  stack.setCurrentWidget(second.widget);
  EXPECT_EQ(second.builds, 1);
  EXPECT_FALSE(second.build->pending());
  // What the build placed is on screen with the page, not one frame later.
  EXPECT_TRUE(second.contentShown());

  stack.setCurrentWidget(first.widget);
  second.build->request();
  EXPECT_EQ(second.builds, 1);
  stack.setCurrentWidget(second.widget);
  EXPECT_EQ(second.builds, 2);
  // Shown again with nothing asked for: nothing is rebuilt.
  stack.setCurrentWidget(first.widget);
  stack.setCurrentWidget(second.widget);
  EXPECT_EQ(second.builds, 2);
}

}  // namespace
