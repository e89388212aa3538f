// Sign-in, a shared request, an outlet switch and sign-out against the
// stand-in's own routes, so our readers and its reply shapes stay in step.
#include <gtest/gtest.h>

#include "config/api_config.h"
#include "dev_server.h"
#include "services/api/api_service.h"
#include "services/session/auth_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

using kaveron::test::runTask;
namespace demo = devserver::demo;

namespace {

class SignInFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::clearForTesting();
    SessionTokens::instance().useStore(store);
    server.start();
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
    runTask(ApiService::instance().init());
  }
  // Resets the shared ApiService and drops the URL override so the singleton's state does not
  // carry into the next test.
  void TearDown() override {
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
  }
  devserver::DevServer server;
  std::shared_ptr<MemoryTokenStore> store = std::make_shared<MemoryTokenStore>();
};

TEST_F(SignInFlowTest, SignInSwitchOutletAndSignOut) {
  AuthService auth;
  const AuthResponse signedIn = runTask(auth.login(QString(" ") + demo::kOwnerEmail + " ", demo::kOwnerPassword));
  EXPECT_FALSE(signedIn.accessToken.isEmpty());
  EXPECT_EQ(Preferences::getString("owner_slug"), QString(demo::kOwnerSlug));
  EXPECT_EQ(ApiService::instance().client()->baseUrl(), QString::fromStdString(server.ownerBaseUrl(demo::kOwnerSlug)));
  EXPECT_TRUE(runTask(auth.isLoggedIn()));

  // A shared request carries the bearer the sign-in stored.
  const HttpResponse me = runTask(ApiService::instance().client()->get("/auth/me"));
  EXPECT_EQ(me.status, 200);
  const auto sent = server.requestsTo("GET", "/auth/me");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + signedIn.accessToken.toStdString());

  // A successful switch stores the new outlet id and name and replaces the access token.
  runTask(auth.switchOutlet(demo::kBranchOutletId, "Cabang"));
  EXPECT_EQ(Preferences::getInt("outlet_id"), demo::kBranchOutletId);
  EXPECT_EQ(Preferences::getString("outlet_name"), QString("Cabang"));
  EXPECT_NE(SessionTokens::instance().accessToken(), signedIn.accessToken);

  // A refused switch leaves the session as it was.
  const QString before = SessionTokens::instance().accessToken();
  EXPECT_THROW(runTask(auth.switchOutlet(9999, "Tidak Ada")), HttpError);
  EXPECT_EQ(SessionTokens::instance().accessToken(), before);
  EXPECT_EQ(Preferences::getInt("outlet_id"), demo::kBranchOutletId);

  runTask(auth.logout());
  EXPECT_FALSE(runTask(auth.isLoggedIn()));
  // Sign-out also removes the access token from the token store, not only from memory.
  EXPECT_EQ(store->peek("access_token"), std::nullopt);
}

TEST_F(SignInFlowTest, WrongPasswordIsTheServersError) {
  AuthService auth;
  try {
    runTask(auth.login(demo::kOwnerEmail, "salah"));
    FAIL() << "signed in";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 401);
  }
  // A 401 from sign-in leads to no refresh attempt, and no user details get stored.
  EXPECT_EQ(server.count("POST", "/auth/refresh"), 0);
  EXPECT_FALSE(Preferences::contains("user_name"));
}

}  // namespace
