/*
 * Checks that the about page's closing line takes its year from the clock passed to it, and that
 * its version line holds a placeholder until versionShown fires.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "screens/about_screen.h"
#include "support/run_task.h"

namespace {

TEST(AboutScreen, ClosingLineFollowsTheClock) {
  for (int year : {2026, 2031}) {
    SCOPED_TRACE(year);
    AboutScreen page([year] { return QDate(year, 6, 1); });
    EXPECT_TRUE(page.closingLine().contains(QString::number(year)));
    EXPECT_TRUE(page.closingLine().contains("Kaveron"));
  }
}

TEST(AboutScreen, VersionLineWaitsForTheLabel) {
  AboutScreen page;
  QSignalSpy shown(&page, &AboutScreen::versionShown);
  // Until versionShown fires, the line reads "Versi ..."; the wait gives the real version up to
  // five seconds to arrive.
  if (shown.isEmpty()) {
    EXPECT_EQ(page.versionLine(), "Versi ...");
    ASSERT_TRUE(shown.wait(5000));
  }
  EXPECT_TRUE(page.versionLine().startsWith("Versi "));
  EXPECT_NE(page.versionLine(), "Versi ...");
}

}  // namespace
