#include <gtest/gtest.h>

#include <QSignalSpy>

#include "screens/shell/shell_controller.h"
#include "shell_test_fixture.h"
#include "support/answer_fence.h"

using namespace std::chrono_literals;

namespace {

// ---- which tabs show ----

TEST(ShellTabs, ThePermissionsChooseTheTabsUnlessTheyLeaveOnlyOne) {
  struct Case {
    const char* name;
    QList<bool> permitted;  // pos, history, finance, report, settings
    QList<int> visible;
  };
  const Case cases[] = {
      {"everything", {true, true, true, true, true}, {0, 1, 2, 3, 4}},
      {"cashier", {true, true, false, false, true}, {0, 1, 4}},
      {"one work tab", {false, false, true, false, true}, {2, 4}},
      {"only settings: all show", {false, false, false, false, true}, {0, 1, 2, 3, 4}},
      {"nothing: all show", {false, false, false, false, false}, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShellController::visibleTabs(c.permitted), c.visible);
  }
  ASSERT_EQ(ShellController::allTabs().size(), 5);
  EXPECT_TRUE(ShellController::allTabs().last().menuKeys.isEmpty());
  EXPECT_TRUE(ShellController::allTabs().last().showClaimBadge);
}

// ---- against the stand-in, without a widget ----

class ShellControllerTest : public SignedInFixture {};

TEST_F(ShellControllerTest, TheShellAdoptsTheFirstOutletAndSaysSoOnce) {
  signIn();
  Preferences::remove("outlet_name");
  Preferences::remove("outlet_id");
  ShellController shell(ShellController::Options{1h, 1h});
  QSignalSpy resolved(&shell, &ShellController::outletNameResolved);
  shell.start();
  ASSERT_TRUE(waitFor([&] { return resolved.count() == 1; }));
  EXPECT_FALSE(shell.outletName().isEmpty());
  EXPECT_EQ(Preferences::getString("outlet_name"), shell.outletName());
  EXPECT_EQ(Preferences::getInt("outlet_id"), devserver::demo::kMainOutletId);
  EXPECT_TRUE(shell.isSessionCheckRunning());
}

// The tabs load when the outlet is settled: at once when one is stored, else
// once the lookup has stored the first outlet or given up, and only once.
// Without a stored outlet the outlet is unknown until the lookup finds one.
TEST_F(ShellControllerTest, TheOutletSettlesOnceAndOnlyWhenItIsKnown) {
  struct Case {
    const char* name;
    std::optional<qint64> storedId;
    QString storedName;
    bool lookupFails;
    bool atStart;                         // settled before any answer
    std::optional<qint64> idWhenSettled;  // "outlet_id" as the signal goes out
  };
  const std::optional<qint64> main = devserver::demo::kMainOutletId;
  const Case cases[] = {
      {"an outlet stored without its name", devserver::demo::kBranchOutletId, "", false, true,
       devserver::demo::kBranchOutletId},
      {"a name stored without an outlet: the outlet is looked up", std::nullopt, "Pusat", false, false, main},
      {"nothing stored: the first outlet is stored first", std::nullopt, "", false, false, main},
      {"outlet 0 counts as none", 0, "", false, false, main},
      {"the lookup fails: the tabs load without one", std::nullopt, "", true, false, std::nullopt},
  };
  signIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::remove("outlet_id");
    Preferences::remove("outlet_name");
    if (c.storedId) Preferences::setInt("outlet_id", *c.storedId);
    if (!c.storedName.isEmpty()) Preferences::setString("outlet_name", c.storedName);
    // Every attempt fails.
    if (c.lookupFails) server.script("GET", "/auth/me", devserver::Fault::reply(500, {{"message", "rusak"}}), 3);
    ShellController shell(ShellController::Options{1h, 1h, 3, 10ms});
    std::vector<std::optional<qint64>> settledWith;
    QObject::connect(&shell, &ShellController::outletSettled,
                     [&] { settledWith.push_back(Preferences::getInt("outlet_id")); });
    shell.start();
    EXPECT_EQ(shell.isOutletSettled(), c.atStart);
    ASSERT_TRUE(waitFor([&] { return shell.isOutletSettled(); }));
    ASSERT_TRUE(kaveron::test::drainAnswers(server));
    ASSERT_EQ(settledWith.size(), 1u);
    EXPECT_EQ(settledWith.front(), c.idWhenSettled);
    EXPECT_EQ(shell.outletState(),
              c.idWhenSettled ? ShellController::OutletState::Known : ShellController::OutletState::Unknown);
    server.clearFaults();
  }
}

// A switch that lands while the first outlet is still being looked up is the
// tabs' first outlet: they load once, for it, and the lookup keeps it.
TEST_F(ShellControllerTest, ASwitchDuringTheFirstLookupSettlesTheOutlet) {
  signIn();
  Preferences::remove("outlet_id");
  Preferences::remove("outlet_name");
  server.script("GET", "/auth/me", devserver::Fault::delay(300ms), 1);
  ShellController shell(ShellController::Options{1h, 1h});
  QSignalSpy settled(&shell, &ShellController::outletSettled);
  QSignalSpy reloads(&shell, &ShellController::outletSwitchApplied);
  QSignalSpy named(&shell, &ShellController::outletNameResolved);
  shell.start();
  ASSERT_FALSE(shell.isOutletSettled());
  // What a successful switch leaves in the store.
  Preferences::setInt("outlet_id", devserver::demo::kBranchOutletId);
  Preferences::setString("outlet_name", "Kopi Senja Cabang Dago");
  shell.outletSwitched();
  EXPECT_EQ(settled.count(), 1);
  EXPECT_EQ(reloads.count(), 0);
  ASSERT_TRUE(named.wait(5000));
  EXPECT_EQ(Preferences::getInt("outlet_id"), devserver::demo::kBranchOutletId);
  EXPECT_EQ(shell.outletName(), "Kopi Senja Cabang Dago");
  EXPECT_EQ(settled.count(), 1);
  EXPECT_EQ(reloads.count(), 0);
}

TEST_F(ShellControllerTest, AnExpiredSessionStopsBothWatchesAndSaysSo) {
  server.setAccessTokenLifetime(-5);
  signIn();
  server.revokeRefreshTokens();
  Preferences::setString("outlet_name", "Kopi Senja Pusat");
  ShellController shell(ShellController::Options{50ms, 1h});
  QSignalSpy expired(&shell, &ShellController::sessionExpired);
  shell.start();
  ASSERT_TRUE(expired.wait(5000));
  EXPECT_FALSE(shell.isSessionCheckRunning());
  EXPECT_FALSE(shell.isClaimPollRunning());
}

}  // namespace
