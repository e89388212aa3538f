/*
 * Checks the About screen's text. The closing line uses an injected clock and must contain the
 * year and the product name. The version line comes from a test override of AppVersionService and
 * reads "-" when no version can be read.
 */
#include <gtest/gtest.h>

#include "screens/shell/about_screen.h"
#include "services/app/app_version_service.h"

namespace {

TEST(AboutScreen, ClosingLineFollowsTheClock) {
  for (int year : {2026, 2031}) {
    SCOPED_TRACE(year);
    AboutScreen page([year] { return QDate(year, 6, 1); });
    EXPECT_TRUE(page.closingLine().contains(QString::number(year)));
    EXPECT_TRUE(page.closingLine().contains("Kaveron"));
  }
}

TEST(AboutScreen, VersionLineShowsTheInstalledVersion) {
  struct Case {
    const char* name;
    std::optional<AppVersionService::VersionInfo> info;
    QString line;
  };
  const Case cases[] = {
      {"readable", AppVersionService::VersionInfo{"2.3.0", "45"}, "Versi 2.3.0 (45)"},
      {"unreadable", std::nullopt, "Versi -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outer optional is engaged in both cases, so the unreadable case passes an explicit
    // nullopt as its override.
    AppVersionService::instance().setInfoForTesting(std::optional<std::optional<AppVersionService::VersionInfo>>(c.info));
    AboutScreen page;
    EXPECT_EQ(page.versionLine(), c.line);
  }
  // Resetting at the end keeps the override from reaching later tests.
  AppVersionService::instance().resetForTesting();
}

}  // namespace
