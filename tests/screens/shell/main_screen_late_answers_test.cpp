// The owner's answers that arrive after the owner signed out and the cashier
// signed in: they are dropped, and the cashier's session, rights and tabs stay
// the cashier's, also after a restart.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>

#include <functional>

#include "screens/shell/main_screen.h"
#include "screens/shell/outlet_notice.h"
#include "screens/shell/settings_controller.h"
#include "screens/shell/store_profile_controller.h"
#include "services/session/memory_token_store.h"
#include "services/session/session_epoch.h"
#include "services/session/session_store.h"
#include "services/session/session_tokens.h"
#include "services/session/tenant_service.h"
#include "shell_test_fixture.h"
#include "support/answer_fence.h"
#include "widgets/page_scaffold.h"

using namespace std::chrono_literals;
using kaveron::test::runTask;
namespace demo = devserver::demo;

namespace {

// How an owner's call ended: it must not have ended as a success.
struct Ending {
  bool done = false;
  bool succeeded = false;
  std::exception_ptr error;
};

template <typename T>
QCoro::Task<> watch(QCoro::Task<T> call, Ending* ending) {
  try {
    co_await std::move(call);
    ending->succeeded = true;
  } catch (...) {
    ending->error = std::current_exception();
  }
  ending->done = true;
}

QCoro::Task<> switchToBranch() {
  AuthService auth;
  QCoro::Task<AuthResponse> switching = auth.switchOutlet(demo::kBranchOutletId, "Kopi Senja Cabang");
  co_await std::move(switching);
}

QCoro::Task<> readProfile() {
  TenantService tenants;
  QCoro::Task<User> reading = tenants.getProfile();
  co_await std::move(reading);
}

QCoro::Task<> readTenant() {
  TenantService tenants;
  QCoro::Task<Tenant> reading = tenants.getTenant();
  co_await std::move(reading);
}

class LateAnswersTest : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    SessionTokens::instance().useStore(store);
  }

  void signInAsCashier() {
    signIn(demo::kCashierEmail, demo::kCashierPassword);
    cashierAccess = SessionTokens::instance().accessToken();
    cashierRefresh = SessionTokens::instance().refreshToken();
  }

  // The program closes and starts again on the same machine.
  void restart() {
    Preferences::flush();
    Preferences::reloadForTesting();
    SessionTokens::instance().useStore(store);
    ApiService::instance().resetForTesting();
    runTask(ApiService::instance().init());
  }

  void expectTheCashiersSession() {
    EXPECT_EQ(SessionTokens::instance().accessToken(), cashierAccess);
    EXPECT_EQ(SessionTokens::instance().refreshToken(), cashierRefresh);
    EXPECT_EQ(store->peek("access_token"), cashierAccess);
    EXPECT_EQ(store->peek("refresh_token"), cashierRefresh);
    EXPECT_EQ(Preferences::getString("user_email"), QString(demo::kCashierEmail));
    EXPECT_EQ(Preferences::getString("user_name"), QString("Budi Kasir"));
    EXPECT_EQ(Preferences::getString("user_role"), QString("cashier"));
    EXPECT_EQ(Preferences::getInt("outlet_id"), demo::kMainOutletId);
    EXPECT_EQ(Preferences::getString("outlet_name"), std::nullopt) << "the owner's outlet name";
    EXPECT_EQ(SessionStore::permissions(), QStringList({"pos", "sales"}));
    ShellController shell(ShellController::Options{1h, 1h});
    shell.applyMenuPermissions();
    EXPECT_EQ(shell.visibleTabIds(), QStringList({"pos", "history", "settings"}));
  }

  std::shared_ptr<MemoryTokenStore> store = std::make_shared<MemoryTokenStore>();
  QString cashierAccess;
  QString cashierRefresh;
};

TEST_F(LateAnswersTest, AnAnswerOfTheOwnersSessionChangesNothingOfTheCashiers) {
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    devserver::Fault fault;
    long long ownerTokenLifetime;  // seconds; under two minutes the owner's call refreshes first
    std::function<QCoro::Task<>()> ownersCall;
  };
  const Case cases[] = {
      {"the outlet switch", "POST", "/auth/switch-outlet", devserver::Fault::delay(1500ms), 3600, switchToBranch},
      {"the profile (Informasi Toko)", "GET", "/auth/me", devserver::Fault::delay(1500ms), 3600, readProfile},
      {"a read", "GET", "/tenant", devserver::Fault::delay(1500ms), 3600, readTenant},
      {"the token refresh", "POST", "/auth/refresh", devserver::Fault::applyThenStall(1500ms), 60, readProfile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::clearForTesting();
    runTask(SessionTokens::instance().clear());
    server.clearRecorded();
    server.setAccessTokenLifetime(c.ownerTokenLifetime);
    signIn();
    server.setAccessTokenLifetime(3600);
    server.script(c.method, c.path, c.fault, 1);

    Ending owners;
    QCoro::Task<> pending = watch(c.ownersCall(), &owners);
    ASSERT_TRUE(waitFor([&] { return server.count(c.method, c.path) == 1; }));
    runTask(AuthService().logout());
    signInAsCashier();
    ASSERT_FALSE(owners.done) << "the owner's answer came before the cashier signed in";
    ASSERT_TRUE(waitFor([&] { return owners.done; }));

    EXPECT_FALSE(owners.succeeded) << "a dropped answer is no success";
    EXPECT_TRUE(SessionEpoch::isEnded(owners.error));
    expectTheCashiersSession();
    restart();
    expectTheCashiersSession();

    // The cashier's next request goes out under the cashier's token.
    const User me = runTask(TenantService().getProfile());
    EXPECT_EQ(me.email, QString(demo::kCashierEmail));
    const auto sent = server.requestsTo("GET", "/auth/me");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().header("Authorization"), "Bearer " + cashierAccess.toStdString());
    server.clearFaults();
  }
}

// The screens of the ended session stay silent: no "Gagal beralih outlet",
// no "Gagal memuat data toko" where the next user works.
TEST_F(LateAnswersTest, TheShellSaysNothingAboutADroppedAnswer) {
  signIn();
  server.script("POST", "/auth/switch-outlet", devserver::Fault::delay(800ms), 1);
  server.script("GET", "/auth/me", devserver::Fault::delay(800ms), 1);
  SettingsController settings;
  StoreProfileController profile;
  QSignalSpy switchFailed(&settings, &SettingsController::switchFailed);
  QSignalSpy switched(&settings, &SettingsController::outletSwitched);
  QSignalSpy profileLoaded(&profile, &StoreProfileController::loadFinished);
  Outlet branch;
  branch.id = demo::kBranchOutletId;
  branch.name = "Kopi Senja Cabang";
  ASSERT_TRUE(settings.switchOutlet(branch));
  profile.reload();
  ASSERT_TRUE(
      waitFor([&] { return server.count("POST", "/auth/switch-outlet") == 1 && server.count("GET", "/auth/me") == 1; }));
  runTask(AuthService().logout());
  signInAsCashier();
  ASSERT_TRUE(waitFor([&] { return !settings.switchingOutletId().has_value(); }));
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  EXPECT_EQ(switchFailed.count(), 0);
  EXPECT_EQ(switched.count(), 0);
  EXPECT_EQ(profileLoaded.count(), 0);
  EXPECT_FALSE(profile.error().has_value());
  expectTheCashiersSession();
}

// The owner's account names no outlet and the profile cannot be read at
// sign-in: the shell tries a few times, then the cashier tab says the outlet
// is unknown instead of showing every product out of stock, and "Coba Lagi"
// looks again; once found, the tabs load for it.
TEST_F(LateAnswersTest, AnUnknownOutletIsSaidInTheCashierTabUntilARetryFindsIt) {
  constexpr int kAttempts = 3;
  signIn();
  ASSERT_FALSE(Preferences::contains("outlet_id"));
  // The settings tab reads the profile once for itself too, so it takes one of the busy answers.
  constexpr int kReads = kAttempts + 1;
  server.script("GET", "/auth/me", devserver::Fault::reply(503, {{"message", "sibuk"}}), kReads);
  MainScreen::Options options;
  options.sessionCheckInterval = 1h;
  options.claimPollInterval = 1h;
  options.profileAttempts = kAttempts;
  options.profileRetryDelay = 20ms;
  options.tabFactory = [](const QString& id) { return new SpyTab(id); };
  MainScreen shell(options);
  shell.resize(1280, 800);
  auto* pos = dynamic_cast<SpyTab*>(shell.tabScreen("pos"));
  ASSERT_NE(pos, nullptr);

  ASSERT_TRUE(waitFor([&] { return shell.controller().outletState() == ShellController::OutletState::Unknown; }));
  EXPECT_EQ(server.count("GET", "/auth/me"), kReads) << "tried again, a bounded number of times";
  EXPECT_EQ(pos->starts, 1) << "the tabs do not wait for ever";
  EXPECT_EQ(shell.shownPage(), shell.outletNotice());
  EXPECT_EQ(shell.outletNotice()->scaffold()->errorMessage(), QString::fromUtf8(OutletNotice::kMessage));
  // Another tab shows as usual; back on "Kasir" the notice is there again.
  shell.onTabChanged(1);
  EXPECT_EQ(shell.shownPage(), shell.tabScreen("history"));
  shell.onTabChanged(0);
  EXPECT_EQ(shell.shownPage(), shell.outletNotice());

  QPushButton* retry = nullptr;
  for (QPushButton* button : shell.outletNotice()->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("Coba Lagi")) retry = button;
  ASSERT_NE(retry, nullptr);
  retry->click();
  EXPECT_EQ(shell.controller().outletState(), ShellController::OutletState::Retrying);
  ASSERT_TRUE(waitFor([&] { return shell.controller().outletState() == ShellController::OutletState::Known; }));
  EXPECT_EQ(Preferences::getInt("outlet_id"), demo::kMainOutletId);
  EXPECT_FALSE(shell.outletName().isEmpty());
  EXPECT_EQ(shell.shownPage(), pos);
  EXPECT_EQ(pos->outletSwitches, 1) << "the cashier tab loads again for the outlet found";
}

}  // namespace
