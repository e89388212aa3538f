/*
 * Drives SettingsScreen against the dev server, either alone or inside a MainScreen whose work
 * tabs are SpyTab objects that count reloads. Each test signs in, shapes the stored preferences or
 * the server's data, opens the screen and waits for the outlet list to load before it acts. It
 * covers which entries show, the profile card and its fallbacks, the content width cap, outlet
 * switching (success, failure and repeated taps), sign-out confirmation, the claim recount, and
 * the outlet name the shell looks up.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "navigation/app_lifecycle.h"
#include <QTest>

#include <map>

#include "navigation/app_lifecycle.h"
#include "screens/shell/main_screen.h"
#include "screens/shell/settings_screen.h"
#include "services/session/session_tokens.h"
#include "shell_test_fixture.h"
#include "widgets/confirm_dialog.h"
#include "widgets/outlet_switcher_sheet.h"
#include "widgets/outlet_tile.h"
#include "widgets/settings_menu_tile.h"

using namespace std::chrono_literals;

namespace {

// Reads the owner tenant's outlet name at the given index from the server's data, so expectations
// follow the data and not a fixed string.
QString outletName(devserver::DevServer& server, int index) {
  return QString::fromStdString(server.state().read([index](const devserver::StoreData& d) {
    return d.tenant(devserver::demo::kOwnerSlug)->outlets.at(index).name;
  }));
}

class SettingsScreenTest : public SignedInFixture {
 protected:
  // Hour-long intervals keep the session check and claim poll from firing again during a test; the
  // factory keeps each tab by id so reloads can be counted.
  MainScreen* openShell() {
    MainScreen::Options o;
    o.sessionCheckInterval = 1h;
    o.claimPollInterval = 1h;
    o.lifecycle = &lifecycle;
    o.tabFactory = [this](const QString& id) {
      auto* tab = new SpyTab(id);
      spies[id] = tab;
      return tab;
    };
    auto* shell = new MainScreen(o);
    nav.pushRoute(shell);
    nav.show();
    settings = shell->settingsScreen();
    // The owner has two outlets here; waiting for both means the outlet request has answered
    // before the test goes on.
    waitFor([&] { return settings->outlets().size() == 2; });
    return shell;
  }

  OutletSwitcherSheet* openSheet() {
    settings->showOutletSwitcher();
    // Null if the sheet shows anything but an outlet switcher.
    return qobject_cast<OutletSwitcherSheet*>(settings->outletSheet().content());
  }

  OutletTile* tileFor(OutletSwitcherSheet* sheet, qint64 id) {
    for (OutletTile* tile : sheet->tiles()) {
      if (tile->outlet().id == id) return tile;
    }
    // Null when no tile in the sheet carries that outlet id.
    return nullptr;
  }

  int switchesAsked() { return server.count("POST", "/auth/switch-outlet"); }
  int tabSwitchReloads() {
    int sum = 0;
    // A QPointer whose tab is already deleted reads null and counts as no reloads.
    for (const auto& [id, spy] : spies) sum += spy ? spy->outletSwitches : 0;
    return sum;
  }

  AppLifecycle lifecycle;
  std::map<QString, QPointer<SpyTab>> spies;
  QPointer<SettingsScreen> settings;
};

// ---- entries ----

TEST_F(SettingsScreenTest, ListsTheEntriesItsConditionsAllow) {
  struct Case {
    const char* name;
    std::vector<std::string> modules;
    std::vector<int> outlets;  // the owner's outlets
    QStringList titles;
  };
  const QStringList always{"Informasi Toko", "Pengaturan Printer", "Pengaturan Struk", "Tentang Aplikasi"};
  const Case cases[] = {
      {"both modules, two outlets",
       {"loyalty", "laundry"},
       {1, 2},
       QStringList{"Pindah Outlet", "Konfirmasi Klaim", "Laundry"} + always},
      {"no modules, one outlet", {}, {1}, always},
      {"laundry only", {"laundry"}, {1, 2}, QStringList{"Pindah Outlet", "Laundry"} + always},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.state().setTenantModules(devserver::demo::kOwnerSlug, c.modules);
    server.state().write([&](devserver::StoreData& d) { d.user(devserver::demo::kOwnerUserId)->outletIds = c.outlets; });
    Preferences::clearForTesting();  // an empty module list in a reply keeps the stored one
    signIn();
    auto* page = new SettingsScreen;
    nav.pushRoute(page);
    nav.show();
    // Converted to qsizetype to compare with outlets().size() without a sign mismatch.
    const qsizetype outlets = static_cast<qsizetype>(c.outlets.size());
    ASSERT_TRUE(waitFor([&] { return page->outlets().size() == outlets; }));
    EXPECT_EQ(page->menuTitles(), c.titles);
    // Replacing the route stack removes this page before the next case pushes a new one.
    nav.clearAndPushRoute(new QWidget);
  }
}

TEST_F(SettingsScreenTest, ProfileCardAndOutletEntryReadTheStoredUser) {
  signIn();
  // An empty name and an empty email should fall back to "Pengguna" and "-", and the role is shown
  // as stored.
  Preferences::setString("user_name", "");
  Preferences::setString("user_email", "");
  Preferences::setString("user_role", "gudang");
  // With no stored outlet name there is no outlet line on the card, and the switch entry asks the
  // cashier to pick an outlet.
  Preferences::remove("outlet_name");
  auto* page = new SettingsScreen;
  nav.pushRoute(page);
  nav.show();
  ASSERT_TRUE(waitFor([&] { return page->outlets().size() == 2; }));
  EXPECT_EQ(page->findChild<QLabel*>("profileName")->text(), "Pengguna");
  EXPECT_EQ(page->findChild<QLabel*>("profileEmail")->text(), "-");
  EXPECT_EQ(page->findChild<QLabel*>("rolePill")->text(), "gudang");
  EXPECT_EQ(page->findChild<QLabel*>("profileOutlet"), nullptr);
  EXPECT_EQ(page->menuTile("Pindah Outlet")->subtitle(), "Pilih outlet yang dipakai bertransaksi");
}

TEST(SettingsContentWidth, IsCappedOnTheWindowWidth) {
  // Below 1080 there is no cap; 1080 to 1499 caps at 820, 1500 to 1849 at 900, and from 1850 on at
  // 980. Each boundary is tested on both sides.
  const std::pair<int, std::optional<int>> cases[] = {{599, std::nullopt}, {600, std::nullopt}, {1079, std::nullopt},
                                                      {1080, 820},         {1499, 820},         {1500, 900},
                                                      {1849, 900},         {1850, 980},         {2560, 980}};
  for (const auto& [width, cap] : cases) {
    SCOPED_TRACE(width);
    EXPECT_EQ(SettingsScreen::contentMaxWidth(width), cap);
  }
}

TEST_F(SettingsScreenTest, TheListIsCappedAndCentredInsideTheShell) {
  signIn();
  openShell();
  nav.resize(1500, 900);
  MainScreen* shell = qobject_cast<MainScreen*>(nav.currentContext());
  // Index 4 is the settings tab, the last of the shell's five.
  shell->onTabChanged(4);
  QCoreApplication::processEvents();
  QWidget* column = settings->contentColumn();
  // The scroll bar may come and go once while the list settles.
  waitFor([&] { return column->width() == 900; }, 1000);
  EXPECT_EQ(column->width(), 900);
  const QPoint centre = column->mapTo(settings, column->rect().center());
  // The column's centre, mapped into the screen, must lie within 20 px of the screen's horizontal
  // middle.
  EXPECT_NEAR(centre.x(), settings->width() / 2, 20);
}

// ---- outlet switch ----

TEST_F(SettingsScreenTest, SwitchingStoresTheOutletAndReloadsEveryWorkTabOnce) {
  signIn();
  // Starting on the main outlet makes its tile the current one in the sheet.
  Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
  MainScreen* shell = openShell();
  OutletSwitcherSheet* sheet = openSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(tileFor(sheet, devserver::demo::kMainOutletId)->isCurrent());

  QTest::mouseClick(tileFor(sheet, devserver::demo::kBranchOutletId), Qt::LeftButton);
  // The sheet closes as soon as the tile is tapped, before the server answers.
  EXPECT_TRUE(settings->outletSheet().isGone());
  // Index 1 is the outlet the switch moves to.
  const QString branch = outletName(server, 1);
  ASSERT_TRUE(waitFor([&] { return nav.snackBars().isShowing(); }));
  EXPECT_EQ(nav.snackBars().currentText(), "Beralih ke " + branch);
  EXPECT_EQ(nav.snackBars().currentKind(), SnackKind::Success);
  EXPECT_EQ(Preferences::getInt("outlet_id"), devserver::demo::kBranchOutletId);
  EXPECT_EQ(Preferences::getString("outlet_name"), branch);
  EXPECT_EQ(settings->outletName(), branch);
  EXPECT_EQ(shell->outletName(), branch);
  EXPECT_EQ(settings->menuTile("Pindah Outlet")->subtitle(), "Sedang aktif: " + branch);
  // Each work tab gets exactly one outlet-switch reload and no plain refresh.
  for (const char* id : {"pos", "history", "finance", "report"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(spies[id]->outletSwitches, 1);
    EXPECT_EQ(spies[id]->refreshes, 0);
  }
  EXPECT_FALSE(settings->switchingOutletId().has_value());
}

TEST_F(SettingsScreenTest, AFailedSwitchSaysSoAndChangesNothing) {
  signIn();
  Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
  Preferences::setString("outlet_name", "Outlet Lama");
  openShell();
  // Only the next switch request fails, with status 500; the snack bar must show a fixed prefix
  // followed by the server's message.
  server.script("POST", "/auth/switch-outlet", devserver::Fault::reply(500, {{"message", "Outlet sedang dikunci"}}), 1);
  QTest::mouseClick(tileFor(openSheet(), devserver::demo::kBranchOutletId), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav.snackBars().isShowing(); }));
  EXPECT_TRUE(nav.snackBars().currentText().startsWith("Gagal beralih outlet: "));
  EXPECT_TRUE(nav.snackBars().currentText().contains("Outlet sedang dikunci"));
  EXPECT_EQ(nav.snackBars().currentKind(), SnackKind::Error);
  EXPECT_EQ(Preferences::getInt("outlet_id"), devserver::demo::kMainOutletId);
  EXPECT_EQ(settings->outletName(), "Outlet Lama");
  // A failed switch reloads no tab and leaves the stored outlet id and the displayed name
  // unchanged.
  EXPECT_EQ(tabSwitchReloads(), 0);
  EXPECT_FALSE(settings->switchingOutletId().has_value());
}

TEST_F(SettingsScreenTest, TapsDuringASwitchDoNothing) {
  signIn();
  Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
  openShell();
  server.script("POST", "/auth/switch-outlet", devserver::Fault::delay(400ms), 1);
  QTest::mouseClick(tileFor(openSheet(), devserver::demo::kBranchOutletId), Qt::LeftButton);
  // The pending id is set at the tap, while the request is still held back by the 400 ms delay.
  ASSERT_EQ(settings->switchingOutletId(), devserver::demo::kBranchOutletId);

  // The sheet opened again meanwhile: the pending outlet spins and ignores
  // taps, and the other outlet's tap does nothing either.
  OutletSwitcherSheet* again = openSheet();
  OutletTile* pending = tileFor(again, devserver::demo::kBranchOutletId);
  EXPECT_TRUE(pending->isSwitching());
  QTest::mouseClick(pending, Qt::LeftButton);
  QTest::mouseClick(tileFor(again, devserver::demo::kMainOutletId), Qt::LeftButton);

  ASSERT_TRUE(waitFor([&] { return !settings->switchingOutletId().has_value(); }));
  EXPECT_EQ(switchesAsked(), 1);
  EXPECT_EQ(Preferences::getInt("outlet_id"), devserver::demo::kBranchOutletId);
  // Four means one reload for each work tab: pos, history, finance and report.
  EXPECT_EQ(tabSwitchReloads(), 4);
}

// ---- sign-out ----

TEST_F(SettingsScreenTest, SignOutAsksFirst) {
  enum class Answer { Cancel, Dismiss, Confirm };
  struct Case {
    const char* name;
    Answer answer;
  };
  const Case cases[] = {{"Batal", Answer::Cancel}, {"dismissed", Answer::Dismiss}, {"Keluar", Answer::Confirm}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn();
    openShell();
    QTest::mouseClick(settings->logoutButton(), Qt::LeftButton);
    auto* dialog = qobject_cast<ConfirmDialog*>(nav.currentContext());
    ASSERT_NE(dialog, nullptr);
    switch (c.answer) {
      case Answer::Cancel: QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton); break;
      // maybePop closes the dialog the way a back action would, without pressing either button.
      case Answer::Dismiss: nav.maybePop(); break;
      case Answer::Confirm: QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton); break;
    }
    if (c.answer == Answer::Confirm) {
      ASSERT_TRUE(waitFor([&] { return topRouteClass() == "LoginScreen"; }));
      // After confirming, the login screen is the only route left, and every session key is gone
      // from the preferences.
      EXPECT_EQ(nav.depth(), 1);
      EXPECT_TRUE(SessionTokens::instance().accessToken().isEmpty());
      EXPECT_TRUE(SessionTokens::instance().refreshToken().isEmpty());
      for (const QString& key : AuthService::sessionKeys())
        EXPECT_FALSE(Preferences::contains(key)) << key.toStdString();
    } else {
      ASSERT_TRUE(waitFor([&] { return topRouteClass() == "MainScreen"; }));
      EXPECT_FALSE(SessionTokens::instance().accessToken().isEmpty());
      // Cancelling or dismissing keeps the stored session keys.
      EXPECT_TRUE(Preferences::contains("owner_slug"));
      EXPECT_TRUE(Preferences::contains("user_email"));
    }
    nav.clearAndPushRoute(new QWidget);
  }
}

TEST_F(SettingsScreenTest, ClosingTheClaimScreenAlwaysRecountsTheClaims) {
  signIn();
  MainScreen* shell = openShell();
  // The claim page loads the claims itself; only the pending counts matter here.
  const auto counts = [&] {
    int n = 0;
    for (const auto& r : server.requestsTo("GET", "/loyalty/redemptions"))
      n += r.rawQuery.find("status=pending") != std::string::npos;
    return n;
  };
  // At least one pending count is requested when the shell opens; the hour-long poll interval
  // keeps the timer from adding more during the test.
  ASSERT_TRUE(waitFor([&] { return counts() >= 1; }));
  const int before = counts();
  QTest::mouseClick(settings->menuTile("Konfirmasi Klaim"), Qt::LeftButton);
  // The claim screen is pushed over the shell.
  EXPECT_EQ(nav.depth(), 2);
  nav.maybePop();
  // Closing the claim screen must request exactly one more pending count.
  EXPECT_TRUE(waitFor([&] { return counts() == before + 1; }));
  Q_UNUSED(shell);
}

// Right after the first sign-in the session may name an outlet without its
// name: the shell looks it up, and the tab shows it as the shell does.
TEST_F(SettingsScreenTest, TheTabFollowsTheOutletNameTheShellLooksUp) {
  signIn();
  Preferences::remove("outlet_name");
  Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
  MainScreen* shell = openShell();
  // The outlet name stays empty until the shell's lookup fills it in from the server.
  ASSERT_TRUE(waitFor([&] { return !shell->outletName().isEmpty(); }));
  EXPECT_EQ(settings->outletName(), shell->outletName());
  SettingsMenuTile* tile = settings->menuTile("Pindah Outlet");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->subtitle(), "Sedang aktif: " + shell->outletName());
}

}  // namespace
