#include <gtest/gtest.h>

#include <QTest>

#include <map>
#include <string>

#include "navigation/app_lifecycle.h"
#include "pos_store.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/finance_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/product_card.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/history_screen.h"
#include "screens/shell/main_screen.h"
#include "screens/shell/settings_screen.h"
#include "shell_test_fixture.h"
#include "support/answer_fence.h"
#include "widgets/outlet_switcher_sheet.h"
#include "widgets/outlet_tile.h"

// The program's own shell and tab screens against the stand-in: whatever the
// way in (an owner whose sign-in names no outlet, a cashier whose sign-in
// does, a restart on a stored session), every tab's first loads go out once
// and for the outlet the session ends up in, and the cashier can sell a
// stock-kept product on the first tap.
namespace {

using namespace std::chrono_literals;
using devserver::demo::kBranchOutletId;
using devserver::demo::kMainOutletId;

constexpr int kAmericano = 2;    // keeps its own stock
constexpr int kAirMineral = 10;  // keeps its own stock, no add-ons

class TabFirstLoadsTest : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    // The cashier works in the branch, so its outlet cannot pass for the
    // owner's first one.
    server.state().write([](devserver::StoreData& d) {
      devserver::UserRecord* cashier = d.user(devserver::demo::kCashierUserId);
      cashier->outletId = kBranchOutletId;
      cashier->outletIds = {kBranchOutletId};
    });
  }

  MainScreen* openShell() {
    MainScreen::Options o;
    o.sessionCheckInterval = 1h;
    o.claimPollInterval = 1h;
    o.lifecycle = &lifecycle;
    shell = new MainScreen(o);
    nav.clearAndPushRoute(shell);
    nav.show();
    return shell;
  }

  // What a new start of the program has: the preferences as the file holds
  // them, the shared client built again from the stored owner, and the
  // splash's session check passed.
  void restart() {
    nav.clearAndPushRoute(new QWidget);
    Preferences::flush();
    Preferences::reloadForTesting();
    ApiService::instance().resetForTesting();
    kaveron::test::runTask(ApiService::instance().init());
    ASSERT_TRUE(kaveron::test::runTask(ApiService::instance().hasValidSession()));
  }

  PosScreen* pos() const { return qobject_cast<PosScreen*>(shell->tabScreen("pos")); }

  bool shows(const char* tab) const { return shell->visibleTabIds().contains(QLatin1String(tab)); }

  // Every tab the user sees has shown its first answer.
  bool tabsLoaded() const {
    PosController* s = pos()->controller();
    auto* history = qobject_cast<HistoryScreen*>(shell->tabScreen("history"));
    auto* report = qobject_cast<DailySalesReportScreen*>(shell->tabScreen("report"));
    auto* finance = qobject_cast<FinanceScreen*>(shell->tabScreen("finance"));
    return !s->catalogue().isLoadingProducts() && !s->catalogue().isLoadingCategories() &&
           (!history || !history->controller().isLoading()) && (!report || !report->controller().isLoading()) &&
           (!finance || !finance->controller()->isLoading());
  }

  // Each tab's reads went out once, every one for `outlet`.
  void expectOneLoadEachFor(int outlet) const {
    const std::string id = std::to_string(outlet);
    using Sent = std::vector<std::string>;
    EXPECT_EQ(outletsSent("GET", "/products"), Sent{id});
    EXPECT_EQ(outletsSent("GET", "/categories"), Sent{id});
    EXPECT_EQ(outletsSent("GET", "/stocks"), Sent{id});
    // The history's and the daily report's.
    EXPECT_EQ(outletsSent("GET", "/sales"), Sent((shows("history") ? 1 : 0) + (shows("report") ? 1 : 0), id));
    // The cash book's expenses and income, then its totals.
    EXPECT_EQ(outletsSent("GET", "/finances"), Sent(shows("finance") ? 2 : 0, id));
    EXPECT_EQ(outletsSent("GET", "/finances/summary"), Sent(shows("finance") ? 1 : 0, id));
  }

  // The "outlet_id" each request to the route carried ("" when none).
  std::vector<std::string> outletsSent(const char* method, const char* path) const {
    std::vector<std::string> sent;
    for (const devserver::RecordedRequest& r : server.requestsTo(method, path)) {
      std::string outlet;
      for (const auto& [key, value] : r.query)
        if (key == "outlet_id") outlet = value;
      sent.push_back(outlet);
    }
    return sent;
  }

  long long stockAt(int outlet, int product) {
    return server.state().write(
        [&](devserver::StoreData& d) { return devserver::stockOf(d, devserver::demo::kOwnerSlug, outlet, product); });
  }

  AppLifecycle lifecycle;
  QPointer<MainScreen> shell;
};

TEST_F(TabFirstLoadsTest, EveryTabLoadsOnceForTheSessionsOutletAndTheFirstTapSells) {
  struct Case {
    const char* name;
    const char* email;
    const char* password;
    bool restart;  // signed in by an earlier run of the program
    int outlet;    // the outlet the session ends up in
    bool looksUpTheOutlet;
    bool countsClaims;  // the loyalty menu is the owner's only
  };
  const Case cases[] = {
      {"owner: the sign-in names no outlet", devserver::demo::kOwnerEmail, devserver::demo::kOwnerPassword, false,
       kMainOutletId, true, true},
      {"cashier: the sign-in names the branch", devserver::demo::kCashierEmail, devserver::demo::kCashierPassword,
       false, kBranchOutletId, false, false},
      {"owner after a restart", devserver::demo::kOwnerEmail, devserver::demo::kOwnerPassword, true, kMainOutletId,
       false, true},
      {"cashier after a restart", devserver::demo::kCashierEmail, devserver::demo::kCashierPassword, true,
       kBranchOutletId, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::clearForTesting();
    signIn(c.email, c.password);
    if (c.restart) {
      // The earlier run's shell settled the outlet and stored it.
      openShell();
      ASSERT_TRUE(waitFor([&] { return tabsLoaded(); }));
      ASSERT_TRUE(kaveron::test::drainAnswers(server));
      restart();
    }
    server.clearRecorded();
    openShell();

    // Looking the outlet up, the tabs wait in their loading state and take no input.
    for (const QString& id : shell->visibleTabIds()) {
      auto* tab = qobject_cast<ShellTabScreen*>(shell->tabScreen(id));
      if (!tab) continue;  // the settings tab loads nothing of an outlet's
      EXPECT_EQ(tab->isStarted(), !c.looksUpTheOutlet) << id.toStdString();
      EXPECT_EQ(tab->isEnabled(), !c.looksUpTheOutlet) << id.toStdString();
    }
    EXPECT_EQ(pos()->body(), PosScreen::Body::Loading);

    ASSERT_TRUE(waitFor([&] { return tabsLoaded() && server.count("GET", "/bills") == 1; }));
    ASSERT_TRUE(kaveron::test::drainAnswers(server));
    EXPECT_EQ(Preferences::getInt("outlet_id"), c.outlet);
    expectOneLoadEachFor(c.outlet);
    using Sent = std::vector<std::string>;
    EXPECT_EQ(outletsSent("GET", "/loyalty/redemptions"), c.countsClaims ? Sent{std::to_string(c.outlet)} : Sent{});
    // The open-bill list names no outlet; it is read once all the same.
    EXPECT_EQ(server.count("GET", "/bills"), 1);

    // The tiles show the outlet's stock, and the first tap sells.
    PosScreen* cashier = pos();
    EXPECT_EQ(cashier->body(), PosScreen::Body::Grid);
    ASSERT_NE(cashier->cardFor(kAmericano), nullptr);
    EXPECT_EQ(cashier->cardFor(kAmericano)->stockQty(), stockAt(c.outlet, kAmericano));
    ProductCard* water = cashier->cardFor(kAirMineral);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->stockQty(), stockAt(c.outlet, kAirMineral));
    EXPECT_GT(stockAt(c.outlet, kAirMineral), 0);
    QTest::mouseClick(water, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return cashier->controller()->cart().itemCount() == 1; }));
    EXPECT_EQ(cashier->controller()->cart().lines().first().product.id, kAirMineral);
    EXPECT_EQ(nav.snackBars().currentText(), "");
  }
}

// After a switch every tab loads once more, for the new outlet only.
TEST_F(TabFirstLoadsTest, ASwitchReloadsEveryTabOnceForTheNewOutlet) {
  signIn();
  openShell();
  ASSERT_TRUE(waitFor([&] { return tabsLoaded(); }));
  SettingsScreen* settings = shell->settingsScreen();
  ASSERT_TRUE(waitFor([&] { return settings->outlets().size() == 2; }));
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  server.clearRecorded();

  settings->showOutletSwitcher();
  auto* sheet = qobject_cast<OutletSwitcherSheet*>(settings->outletSheet().content());
  ASSERT_NE(sheet, nullptr);
  OutletTile* branch = nullptr;
  for (OutletTile* tile : sheet->tiles())
    if (tile->outlet().id == kBranchOutletId) branch = tile;
  ASSERT_NE(branch, nullptr);
  QTest::mouseClick(branch, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/finances/summary") == 1 && tabsLoaded(); }));
  ASSERT_TRUE(kaveron::test::drainAnswers(server));

  expectOneLoadEachFor(kBranchOutletId);
  ASSERT_NE(pos()->cardFor(kAmericano), nullptr);
  EXPECT_EQ(pos()->cardFor(kAmericano)->stockQty(), stockAt(kBranchOutletId, kAmericano));
}

}  // namespace
