/*
 * Tests for the main shell: which tabs it builds and shows for a set of permissions, where the
 * selection lands when a permission goes, when tabs load and reload, how the layout follows the
 * window width, the pending-claim count, the timed session check and claim poll across pause and
 * resume, and how the outlet name is found. The fixture builds each shell through `options`, whose
 * tab factory records every tab it makes in `spies`. `setPermissions` keeps the server and the
 * local session in step. Table-driven tests replace the shell with a blank route after each case
 * so the next case starts fresh.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <map>

#include "navigation/app_lifecycle.h"
#include "screens/shell/main_screen.h"
#include "screens/shell/settings_screen.h"
#include "services/session/session_clock.h"
#include "shell_test_fixture.h"
#include "support/answer_fence.h"
#include "theme/app_palette.h"
#include "widgets/count_badge.h"
#include "widgets/nav_destination.h"
#include "widgets/settings_menu_tile.h"

using namespace std::chrono_literals;

namespace {

const char* kOwner = devserver::demo::kOwnerEmail;

// Signed-in fixture whose window drives the life cycle and whose shells are built with spy tabs.
class MainScreenTest : public SignedInFixture {
 protected:
  // The life cycle observes `window`, so hiding and showing it moves the state to Paused and
  // Resumed, which the timer tests rely on.
  void SetUp() override {
    SignedInFixture::SetUp();
    window.resize(1280, 800);
    lifecycle.observe(&window);
  }

  // Both timers share one interval. The default of an hour keeps them from ticking during a test
  // unless a test asks for a shorter one.
  MainScreen::Options options(std::chrono::milliseconds interval = 1h) {
    MainScreen::Options o;
    o.sessionCheckInterval = interval;
    o.claimPollInterval = interval;
    o.lifecycle = &lifecycle;
    // Each tab the shell asks for is recorded by id. A tab that was never built has no entry, and
    // reading `spies[id]` for it inserts a null pointer.
    o.tabFactory = [this](const QString& id) {
      auto* tab = new SpyTab(id);
      spies[id] = tab;
      return tab;
    };
    return o;
  }

  MainScreen* openShell(std::chrono::milliseconds interval = 1h) {
    auto* shell = new MainScreen(options(interval));
    nav.pushRoute(shell);
    nav.show();
    return shell;
  }

  // Applies the permissions on the server for the owner and in the local session, so both agree.
  void setPermissions(std::vector<std::string> permissions) {
    QStringList keys;
    // The keys are copied before `permissions` is moved into the server state, because the move
    // leaves the vector empty.
    for (const auto& p : permissions) keys << QString::fromStdString(p);
    server.state().setUserPermissions(kOwner, std::move(permissions));
    AuthService().updatePermissions(keys);
    // A super admin sees every menu whatever the permissions say.
    Preferences::setString("user_role", "admin_outlet");
  }

  // One recorded request per claim count the shell fetched.
  int claimCounts() { return server.count("GET", "/loyalty/redemptions"); }

  QWidget window;  // stands for the main window whose state the life cycle follows
  AppLifecycle lifecycle;
  // Held as QPointer so a tab the shell deleted reads as null and is not counted as built.
  std::map<QString, QPointer<SpyTab>> spies;
};

// ---- which tabs show ----

TEST_F(MainScreenTest, ShowsOnlyThePermittedTabsAndNeverBuildsTheOthers) {
  struct Case {
    const char* name;
    std::vector<std::string> permissions;
    QStringList tabs;
  };
  const QStringList all{"pos", "history", "finance", "report", "settings"};
  // Expected tabs for each grant. The second row expects all five tabs from the loyalty grant
  // alone.
  const Case cases[] = {
      {"everything permitted", {"pos", "sales", "finance_income", "sales_summary", "loyalty"}, all},
      {"nothing but settings: all five", {"loyalty"}, all},
      {"settings and one other", {"sales"}, {"history", "settings"}},
      {"either key of a tab passes it", {"finance_expense", "reports_sales"}, {"finance", "report", "settings"}},
  };
  signIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the tabs built for this case are counted.
    spies.clear();
    setPermissions(c.permissions);
    auto* shell = openShell();
    EXPECT_EQ(shell->visibleTabIds(), c.tabs);
    QStringList built;
    for (const auto& [id, spy] : spies) {
      if (spy) built << id;
    }
    // Settings is expected among the visible tabs but never among the factory-built ones, so it is
    // dropped before the comparison.
    QStringList expectedBuilt = c.tabs;
    expectedBuilt.removeAll("settings");
    // Both lists are sorted so that the comparison ignores order.
    std::sort(expectedBuilt.begin(), expectedBuilt.end());
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, expectedBuilt);
    EXPECT_EQ(shell->railDestinations().size(), c.tabs.size());
    // Replacing the route removes this shell before the next case opens a new one.
    nav.clearAndPushRoute(new QWidget);
  }
}

TEST_F(MainScreenTest, APermissionLostWhileItsTabIsSelected) {
  struct Case {
    const char* name;
    int selected;
    std::vector<std::string> remaining;
    QStringList tabs;
    QString shownAfter;
  };
  // First row: index 3 is report among five tabs; once report is gone, index 3 of pos, history,
  // finance, settings is settings. Second row: index 4 is out of range among the four remaining
  // tabs, so pos is expected.
  const Case cases[] = {
      // The index stays where it was while it is still in range.
      {"report lost while selected",
       3,
       {"pos", "sales", "finance_income"},
       {"pos", "history", "finance", "settings"},
       "settings"},
      {"a tab lost while settings is selected",
       4,
       {"pos", "sales", "sales_summary"},
       {"pos", "history", "report", "settings"},
       "pos"},
  };
  signIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPermissions({"pos", "sales", "finance_income", "sales_summary"});
    auto* shell = openShell();
    shell->onTabChanged(c.selected);
    setPermissions(c.remaining);
    shell->applyMenuPermissions();
    EXPECT_EQ(shell->visibleTabIds(), c.tabs);
    EXPECT_EQ(shell->currentTabId(), c.shownAfter);
    QWidget* shown = shell->tabScreen(c.shownAfter);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisibleTo(shell));
    // Exactly one rail destination may show as selected after the change.
    int selected = 0;
    for (NavDestination* d : shell->railDestinations()) selected += d->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    nav.clearAndPushRoute(new QWidget);
  }
}

TEST_F(MainScreenTest, SelectingATabReloadsItEveryTime) {
  signIn();
  auto* shell = openShell();
  // The baseline is taken only after the first count, so that count is not mistaken for the
  // settings reload.
  ASSERT_TRUE(waitFor([&] { return claimCounts() >= 1; }));  // the claim watch's first count
  const int before = claimCounts();
  // Selecting history twice gives two refreshes, and clicking rail entry 0 gives pos one. Finance
  // is never selected, so it gets none.
  shell->onTabChanged(1);
  shell->onTabChanged(1);
  QTest::mouseClick(shell->railDestinations()[0], Qt::LeftButton);
  EXPECT_EQ(spies["history"]->refreshes, 2);
  EXPECT_EQ(spies["pos"]->refreshes, 1);
  EXPECT_EQ(spies["finance"]->refreshes, 0);
  EXPECT_EQ(shell->currentTabId(), "pos");
  // Settings reloads the claim count instead.
  shell->onTabChanged(4);
  EXPECT_TRUE(waitFor([&] { return claimCounts() == before + 1; }));
}

// An owner's sign-in names no outlet: the tabs wait for the shell to store
// the first one, then load once; a tab selected meanwhile adds no reload.
TEST_F(MainScreenTest, TabsLoadOnceTheFirstOutletIsStored) {
  signIn();
  // Precondition: no outlet is stored before the shell opens.
  ASSERT_FALSE(Preferences::contains("outlet_id"));
  auto* shell = openShell();
  const QStringList work{"pos", "history", "finance", "report"};
  for (const QString& id : work) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(spies[id]->starts, 0);
    EXPECT_FALSE(spies[id]->isEnabled());
  }
  // Selected while the outlet is still unknown; the loop below expects it to add no refresh.
  shell->onTabChanged(1);
  // Pos starting once is taken as the sign that the outlet was stored and the tabs loaded.
  ASSERT_TRUE(waitFor([&] { return spies["pos"]->starts == 1; }));
  EXPECT_EQ(Preferences::getInt("outlet_id"), devserver::demo::kMainOutletId);
  for (const QString& id : work) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(spies[id]->starts, 1);
    EXPECT_TRUE(spies[id]->isEnabled());
    EXPECT_EQ(spies[id]->refreshes, 0);
    EXPECT_EQ(spies[id]->outletSwitches, 0);
  }
  // From now on a selection reloads as usual.
  shell->onTabChanged(1);
  EXPECT_EQ(spies["history"]->refreshes, 1);
}

// A tab that a widened permission brings in later loads at once.
TEST_F(MainScreenTest, ATabAddedAfterTheOutletIsKnownLoadsAtOnce) {
  signIn();
  setPermissions({"pos", "sales"});
  auto* shell = openShell();
  // The outlet must be settled first, so the new tab is built after the outlet is known.
  ASSERT_TRUE(waitFor([&] { return shell->controller().isOutletSettled(); }));
  ASSERT_FALSE(spies.count("finance"));
  setPermissions({"pos", "sales", "finance_income"});
  shell->applyMenuPermissions();
  // Asserted with no wait: reapplying the permissions builds and starts the finance tab
  // synchronously.
  ASSERT_TRUE(spies["finance"]);
  EXPECT_EQ(spies["finance"]->starts, 1);
  // Pos was not started a second time.
  EXPECT_EQ(spies["pos"]->starts, 1);
}

// ---- geometry ----

TEST_F(MainScreenTest, LayoutFollowsTheWindowWidth) {
  struct Case {
    int width;
    bool bar;
    int rail;
    int margin;
    int rowWidth;
  };
  // Columns are width, bottom bar, rail width, margin and content row width. For 1439: rowLeft =
  // (1439 - 1260) / 2 = 89, so the rail starts at 89 + 14 = 103 and the panel ends at 89 + 1260 -
  // 14 = 1335.
  const Case cases[] = {
      {599, true, 0, 0, 599},       {600, false, 84, 10, 600},    {1079, false, 84, 10, 1079},
      {1080, false, 200, 14, 1080}, {1439, false, 200, 14, 1260}, {1440, false, 230, 14, 1260},
      {1599, false, 230, 14, 1260}, {1600, false, 230, 14, 1400}, {1899, false, 230, 14, 1400},
      {1900, false, 230, 14, 1520}, {2400, false, 230, 14, 1520},
  };
  signIn();
  auto* shell = openShell();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    nav.resize(c.width, 800);
    // Lets the resize reach the shell's layout before its geometry is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(shell->width(), c.width);
    EXPECT_EQ(shell->bottomBar()->isVisible(), c.bar);
    EXPECT_EQ(shell->navigationRail()->isVisible(), !c.bar);
    const QRect panel = shell->contentPanel()->geometry();
    if (c.bar) {
      EXPECT_EQ(panel.width(), c.width);
      // QRect::bottom is inclusive, so 799 means the bar sits flush with the bottom of the
      // 800-pixel window.
      EXPECT_EQ(shell->bottomBar()->geometry().bottom(), 799);
      continue;
    }
    const QRect rail = shell->navigationRail()->geometry();
    const int rowLeft = (c.width - c.rowWidth) / 2;
    EXPECT_EQ(rail.width(), c.rail);
    EXPECT_EQ(rail.left(), rowLeft + c.margin);
    EXPECT_EQ(rail.top(), c.margin);
    EXPECT_EQ(rail.height(), 800 - 2 * c.margin);
    // The +1 turns the rail's inclusive right edge into the first pixel after it, and the panel
    // starts one margin further on.
    EXPECT_EQ(panel.left(), rail.right() + 1 + c.margin);
    EXPECT_EQ(panel.right() + 1, rowLeft + c.rowWidth - c.margin);
    // The rail is extended (labels beside the icons) from desktop width on.
    const auto shape = shell->railDestinations().first()->shape();
    EXPECT_EQ(shape == NavDestination::Shape::Extended, c.width >= 1080);
    // The outlet chip exists only from a width of 1080 on.
    EXPECT_EQ(shell->outletChip() != nullptr, c.width >= 1080);
  }
}

// ---- claim count ----

TEST(CountBadgeText, ReadsTheCountUpTo99) {
  // Zero and negatives give no text, 1 to 99 give the number, and anything above 99 gives "99+".
  const std::pair<int, QString> cases[] = {{-1, ""}, {0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {120, "99+"}};
  for (const auto& [count, text] : cases) {
    SCOPED_TRACE(count);
    EXPECT_EQ(CountBadge::textFor(count), text);
  }
}

TEST_F(MainScreenTest, ClaimCountReachesTheBadgeAndTheSettingsEntry) {
  struct Case {
    int count;
    QString badge;
    QString subtitle;
  };
  // The subtitle gives the exact count even where the badge is capped: 120 shows "99+" on the
  // badge and 120 in the subtitle.
  const Case cases[] = {
      {0, "", "Penukaran poin & stamp dari aplikasi member"},
      {1, "1", "1 klaim menunggu konfirmasi"},
      {99, "99", "99 klaim menunggu konfirmasi"},
      {120, "99+", "120 klaim menunggu konfirmasi"},
  };
  signIn();
  auto* shell = openShell();
  ASSERT_TRUE(waitFor([&] { return claimCounts() >= 1; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    devserver::setPendingClaimCount(server, devserver::demo::kOwnerSlug, c.count);
    // Selecting settings fetches the count again, so each case's new server value arrives.
    shell->onTabChanged(4);
    ASSERT_TRUE(waitFor([&] { return shell->pendingClaims() == c.count; }));
    EXPECT_EQ(shell->railDestinations()[4]->badgeText(), c.badge);
    EXPECT_EQ(shell->barDestinations()[4]->badgeText(), c.badge);
    // Only the settings destination, index 4, carries the badge.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shell->railDestinations()[i]->badgeText(), "");
    SettingsMenuTile* entry = shell->settingsScreen()->menuTile("Konfirmasi Klaim");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->subtitle(), c.subtitle);
    EXPECT_EQ(entry->badgeText(), c.badge);
    // The subtitle turns red from one pending claim on and stays muted at zero.
    EXPECT_EQ(entry->subtitleColour(), c.count >= 1 ? QColor::fromRgba(0xFFDC2626u) : AppPalette::muted);
  }
}

TEST_F(MainScreenTest, AClaimCountBelowZeroShowsNoBadge) {
  signIn();
  devserver::setPendingClaimCount(server, devserver::demo::kOwnerSlug, 3);
  auto* shell = openShell();
  ASSERT_TRUE(waitFor([&] { return shell->pendingClaims() == 3; }));
  // The next redemptions reply reports a total of -1. The shell is expected to hold 0 pending
  // claims and show no badge.
  server.script("GET", "/loyalty/redemptions",
                devserver::Fault::reply(200, {{"meta", {{"total", -1}}}, {"data", nlohmann::ordered_json::array()}}), 1);
  shell->onTabChanged(4);
  ASSERT_TRUE(waitFor([&] { return shell->pendingClaims() == 0; }));
  EXPECT_EQ(shell->railDestinations()[4]->badgeText(), "");
  SettingsMenuTile* entry = shell->settingsScreen()->menuTile("Konfirmasi Klaim");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->badgeText(), "");
  EXPECT_EQ(entry->subtitle(), "Penukaran poin & stamp dari aplikasi member");
}

TEST_F(MainScreenTest, WithoutTheLoyaltyModuleOrMenuNoClaimIsEverCounted) {
  struct Case {
    const char* name;
    std::vector<std::string> modules;
    std::vector<std::string> permissions;
  };
  const Case cases[] = {
      {"no loyalty module", {"kitchen"}, {"pos", "sales", "loyalty"}},
      {"no loyalty menu", {"loyalty"}, {"pos", "sales"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case resets the modules, the permissions and the stored preferences, then signs in
    // again and sets the super admin role.
    server.state().setTenantModules(devserver::demo::kOwnerSlug, c.modules);
    server.state().setUserPermissions(kOwner, c.permissions);
    Preferences::clearForTesting();
    signIn();
    Preferences::setString("user_role", "admin_outlet");
    // Only the requests this shell makes are counted.
    server.clearRecorded();
    // A 20 ms poll would have asked many times by the time settings has loaded, if it ran at all.
    auto* shell = openShell(20ms);
    shell->onTabChanged(shell->visibleTabIds().indexOf("settings"));
    // The settings tab's own load answered: anything the tab change started has had its turn.
    ASSERT_TRUE(waitFor([&] { return !shell->settingsScreen()->outlets().isEmpty(); }));
    EXPECT_FALSE(shell->claimWatchEnabled());
    EXPECT_FALSE(shell->isClaimPollRunning());
    EXPECT_EQ(claimCounts(), 0);
    // Neither case shows the claim confirmation entry in settings.
    EXPECT_EQ(shell->settingsScreen()->menuTile("Konfirmasi Klaim"), nullptr);
    nav.clearAndPushRoute(new QWidget);
  }
}

// ---- session check and life cycle ----

TEST_F(MainScreenTest, FailedSessionCheckReturnsToSignInAndKeepsTheSession) {
  server.setAccessTokenLifetime(-5);  // every token arrives expired ...
  signIn();
  server.revokeRefreshTokens();  // ... and cannot be refreshed
  // Stored so the test can check afterwards that the failed check left them in place.
  Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
  Preferences::setString("outlet_name", "Kopi Senja Pusat");
  // QPointer because returning to sign-in may delete the shell.
  QPointer<MainScreen> shell = openShell(50ms);
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "LoginScreen"; }));
  EXPECT_TRUE(shell.isNull() || RouteHandle::of(shell).isGone());
  if (shell) {
    // If the shell still exists, both timers must have stopped.
    EXPECT_FALSE(shell->isSessionCheckRunning());
    EXPECT_FALSE(shell->isClaimPollRunning());
  }
  // Nothing stored was cleared.
  EXPECT_FALSE(ApiService::instance().accessToken().isEmpty());
  for (const char* key : {"owner_slug", "user_name", "user_email", "user_role", "outlet_id", "outlet_name",
                          "session_permissions", "session_last_active_at"}) {
    EXPECT_TRUE(Preferences::contains(QString::fromLatin1(key))) << key;
  }
  // Only the sign-in screen remains on the stack.
  EXPECT_EQ(nav.depth(), 1);
}

TEST_F(MainScreenTest, PauseStopsBothTimersAndResumeRestartsThemWithACountAtOnce) {
  signIn();
  window.show();
  // With an hour-long interval, only a count fetched on resume can arrive within the wait below.
  auto* shell = openShell(1h);
  ASSERT_TRUE(waitFor([&] { return shell->isClaimPollRunning(); }));
  EXPECT_TRUE(shell->isSessionCheckRunning());

  window.hide();
  ASSERT_EQ(lifecycle.state(), AppLifecycle::State::Paused);
  EXPECT_FALSE(shell->isSessionCheckRunning());
  EXPECT_FALSE(shell->isClaimPollRunning());

  const int before = claimCounts();
  window.show();
  ASSERT_EQ(lifecycle.state(), AppLifecycle::State::Resumed);
  EXPECT_TRUE(shell->isSessionCheckRunning());
  EXPECT_TRUE(shell->isClaimPollRunning());
  // Long before the hour-long poll could have asked.
  EXPECT_TRUE(waitFor([&] { return claimCounts() == before + 1; }, 3000));
}

TEST_F(MainScreenTest, ResumeChecksTheSessionAtOnce) {
  // With no tenant modules the claim watch stays off, leaving only the session check to act on
  // resume.
  server.state().setTenantModules(devserver::demo::kOwnerSlug, {});
  signIn();
  window.show();
  auto* shell = openShell(1h);
  window.hide();
  // The window stayed away for more than a week: the session is over.
  const qint64 later = SessionClock::nowMs() + 8LL * 24 * 3600 * 1000;
  SessionClock::setForTesting([later] { return later; });
  window.show();
  const bool signedOut = waitFor([&] { return topRouteClass() == "LoginScreen"; }, 3000);
  // The clock is restored before the assertion, so later tests see the real time whatever the
  // result.
  SessionClock::setForTesting(nullptr);
  EXPECT_TRUE(signedOut);
  Q_UNUSED(shell);
}

TEST_F(MainScreenTest, TimersTickOnlyWhileResumed) {
  signIn();
  window.show();
  auto* shell = openShell(40ms);
  ASSERT_TRUE(waitFor([&] { return claimCounts() >= 3; }));  // first count, then the poll
  window.hide();
  EXPECT_FALSE(shell->isClaimPollRunning());
  // A count already on its way lands first; then a probe ticking at the
  // poll's own pace marks five periods in which the stopped poll would have
  // asked again.
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  const int paused = claimCounts();
  // A 40 ms probe matches the poll's interval. Five ticks are five periods in which a running poll
  // would have asked.
  QTimer probe;
  probe.setInterval(40ms);
  QSignalSpy ticks(&probe, &QTimer::timeout);
  probe.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 5; }, 3000));
  EXPECT_EQ(claimCounts(), paused);
}

// ---- the outlet name on the rail ----

TEST_F(MainScreenTest, OutletNameComesFromTheProfileWhenNoneIsStored) {
  struct Case {
    const char* name;
    std::optional<qint64> storedId;
    qint64 idAfter;
    QString nameAfter;
  };
  // The first row stores id 0, which the shell replaces with the main outlet's id. An id that
  // matches no outlet is kept as it is, and the first outlet's name is shown.
  const Case cases[] = {
      {"no outlet stored: the first one is adopted", 0, devserver::demo::kMainOutletId, ""},
      {"the stored outlet is named", devserver::demo::kBranchOutletId, devserver::demo::kBranchOutletId, ""},
      {"an unknown outlet keeps its id, the first name shows", 7, 7, ""},
  };
  signIn();
  // The test takes outlet 0 of the owner's tenant as the main outlet and outlet 1 as the branch.
  const QString mainName = QString::fromStdString(server.state().read(
      [](const devserver::StoreData& d) { return d.tenant(devserver::demo::kOwnerSlug)->outlets.at(0).name; }));
  const QString branchName = QString::fromStdString(server.state().read(
      [](const devserver::StoreData& d) { return d.tenant(devserver::demo::kOwnerSlug)->outlets.at(1).name; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the name removed, every case needs a lookup.
    Preferences::remove("outlet_name");
    if (c.storedId) Preferences::setInt("outlet_id", *c.storedId);
    spies.clear();
    auto* shell = openShell();
    const QString expected = c.idAfter == devserver::demo::kBranchOutletId ? branchName : mainName;
    ASSERT_TRUE(waitFor([&] { return shell->outletName() == expected; }));
    EXPECT_EQ(Preferences::getString("outlet_name").value_or(""), expected);
    EXPECT_EQ(Preferences::getInt("outlet_id").value_or(-1), c.idAfter);
    // The pos tab is told the outlet name exactly once per shell.
    EXPECT_EQ(spies["pos"]->outletNames, 1);
    nav.clearAndPushRoute(new QWidget);
  }
}

TEST_F(MainScreenTest, StoredOutletNameNeedsNoLookup) {
  signIn();
  Preferences::setInt("outlet_id", 1);
  Preferences::setString("outlet_name", "Outlet Tersimpan");
  server.clearRecorded();
  auto* shell = openShell();
  // 1280 is at or above the 1080 width from which the outlet chip exists.
  nav.resize(1280, 800);
  QCoreApplication::processEvents();
  EXPECT_EQ(shell->outletName(), "Outlet Tersimpan");
  ASSERT_NE(shell->outletChip(), nullptr);
  EXPECT_TRUE(shell->outletChip()->isVisible());
  // A stored name is used directly, so the pos tab is not sent a new name.
  EXPECT_EQ(spies["pos"]->outletNames, 0);
}

}  // namespace
