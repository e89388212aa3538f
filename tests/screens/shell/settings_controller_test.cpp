/*
 * Checks how SettingsController builds the settings menu from a SettingsState, and how it turns
 * away a second outlet switch against the dev server. The table test gives states to the static
 * entries() and compares the titles in order and the first entry's subtitle and badge. The fixture
 * test signs in, loads the stored session and tries two switches while the first request is held
 * back.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "screens/shell/settings_controller.h"
#include "shell_test_fixture.h"

using namespace std::chrono_literals;

namespace {

// ---- the settings entries ----

TEST(SettingsEntries, FollowTheOutletsTheModulesAndTheClaims) {
  // Each case pairs a state with the expected titles in order, plus the subtitle and badge count
  // the first entry must carry.
  struct Case {
    const char* name;
    SettingsState state;
    QStringList titles;
    QString firstSubtitle;
    int firstBadge;
  };
  // Every expected list ends with these four entries, whatever the state holds.
  const QStringList always{"Informasi Toko", "Pengaturan Printer", "Pengaturan Struk", "Tentang Aplikasi"};
  const QList<Outlet> two{Outlet{}, Outlet{}};
  SettingsState named;
  named.outlets = two;
  named.outletName = "Pusat";
  SettingsState unnamed;
  unnamed.outlets = two;
  SettingsState claims;
  claims.canConfirmClaims = true;
  claims.pendingClaims = 3;
  // A copy of the claims state with nothing pending: the badge drops to 0 and the subtitle falls
  // back to the module's description.
  SettingsState noClaims = claims;
  noClaims.pendingClaims = 0;
  SettingsState laundry;
  laundry.hasLaundryModule = true;
  laundry.outlets = {Outlet{}};
  const Case cases[] = {
      {"two outlets, one named", named, QStringList{"Pindah Outlet"} + always, "Sedang aktif: Pusat", 0},
      {"two outlets, no name yet", unnamed, QStringList{"Pindah Outlet"} + always,
       "Pilih outlet yang dipakai bertransaksi", 0},
      {"claims waiting", claims, QStringList{"Konfirmasi Klaim"} + always, "3 klaim menunggu konfirmasi", 3},
      {"no claims waiting", noClaims, QStringList{"Konfirmasi Klaim"} + always,
       "Penukaran poin & stamp dari aplikasi member", 0},
      {"laundry, one outlet", laundry, QStringList{"Laundry"} + always, "Kain masuk, papan status, dan laporan", 0},
      {"nothing extra", SettingsState{}, always, "Nama toko, alamat, dan lainnya", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<SettingsEntry> entries = SettingsController::entries(c.state);
    QStringList titles;
    for (const SettingsEntry& e : entries) titles << e.title;
    EXPECT_EQ(titles, c.titles);
    // Asserted so that first() below is never called on an empty list.
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().subtitle, c.firstSubtitle);
    EXPECT_EQ(entries.first().badgeCount, c.firstBadge);
  }
}

// ---- against the stand-in, without a widget ----

class SettingsControllerTest : public SignedInFixture {};

TEST_F(SettingsControllerTest, ASecondSwitchWhileOneIsInFlightIsRefused) {
  signIn();
  SettingsController settings;
  // The stored session is loaded first, so the switch starts from the signed-in outlet.
  settings.readStoredSession();
  // Only one request is delayed by 200 ms, which keeps the first switch in flight while the second
  // is tried.
  server.script("POST", "/auth/switch-outlet", devserver::Fault::delay(200ms), 1);
  Outlet branch;
  branch.id = devserver::demo::kBranchOutletId;
  branch.name = "Cabang";
  Outlet main;
  main.id = devserver::demo::kMainOutletId;
  QSignalSpy switched(&settings, &SettingsController::outletSwitched);
  EXPECT_TRUE(settings.switchOutlet(branch));
  // Refused at once because a switch is already pending; no second request goes out.
  EXPECT_FALSE(settings.switchOutlet(main));
  ASSERT_TRUE(switched.wait(5000));
  EXPECT_EQ(switched.first().first().toString(), "Cabang");
  EXPECT_EQ(settings.state().outletName, "Cabang");
  EXPECT_FALSE(settings.switchingOutletId().has_value());
  // Exactly one switch request reached the server.
  EXPECT_EQ(server.count("POST", "/auth/switch-outlet"), 1);
}

}  // namespace
