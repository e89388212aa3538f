/*
 * Runs TenantService over the shared ApiService against an in-process dev server, signed in as the
 * demo owner. SetUp clears preferences, starts the server and points the base URL at it. It then
 * installs tokens that the server issued and initialises the client with the owner's slug. Tests
 * compare results with the server's seeded records, inspect the requests it recorded, and script
 * faults to see how they surface as HttpError fields. TearDown undoes the base URL, client and
 * session so later tests start unsigned.
 */
#include <gtest/gtest.h>

#include "config/api_config.h"
#include "dev_server.h"
#include "services/api/api_service.h"
#include "services/session/auth_service.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"
#include "services/session/tenant_service.h"
#include "support/run_task.h"

using devserver::Fault;
using kaveron::test::runTask;
namespace demo = devserver::demo;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The tenant service over the shared client against the stand-in, signed in
// as the demo owner.
class TenantServiceServerTest : public ::testing::Test {
 protected:
  // The server must be started before its baseUrl is read, and the tokens come from that same
  // server so it accepts them.
  void SetUp() override {
    Preferences::clearForTesting();
    server.start();
    ApiConfig::setBaseUrlForTesting(q(server.baseUrl()));
    tokens = server.issueTokens(demo::kOwnerUserId, demo::kOwnerSlug);
    runTask(SessionTokens::instance().replaceSession(q(tokens.accessToken), q(tokens.refreshToken)));
    runTask(ApiService::instance().initWithSlug(demo::kOwnerSlug));
  }

  void TearDown() override {
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
    runTask(SessionTokens::instance().clear());
  }

  // Reads the record the server holds under the owner's slug. The dereference assumes the seed
  // contains it.
  devserver::TenantRecord seededTenant() const {
    return server.state().read([](const devserver::StoreData& d) { return *d.tenant(demo::kOwnerSlug); });
  }
  devserver::UserRecord seededOwner() const {
    return server.state().read([](const devserver::StoreData& d) { return *d.user(demo::kOwnerUserId); });
  }

  devserver::DevServer server;
  devserver::TokenPair tokens;
};

TEST_F(TenantServiceServerTest, TenantArrivesAsRecordOverTheOwnerPath) {
  const Tenant tenant = runTask(TenantService().getTenant());

  const auto seeded = seededTenant();
  EXPECT_EQ(tenant.name, q(seeded.name));
  EXPECT_EQ(tenant.slug, q(seeded.slug));
  EXPECT_EQ(tenant.isActive, seeded.isActive);
  ASSERT_EQ(tenant.outlets.size(), qsizetype(seeded.outlets.size()));
  for (std::size_t i = 0; i < seeded.outlets.size(); ++i) {
    EXPECT_EQ(tenant.outlets[qsizetype(i)].id, seeded.outlets[i].id);
    EXPECT_EQ(tenant.outlets[qsizetype(i)].name, q(seeded.outlets[i].name));
  }

  // Exactly one GET /tenant must have been made, carrying the owner slug and the access token
  // issued in SetUp as a bearer token.
  const auto sent = server.requestsTo("GET", "/tenant");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].slug, demo::kOwnerSlug);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + tokens.accessToken);
}

TEST_F(TenantServiceServerTest, ProfileGivesTheUserAndStoresItsPermissions) {
  // A stale value stored first shows that getProfile overwrote the permissions, rather than that
  // they were simply present.
  Preferences::setString("session_permissions", R"(["stale"])");
  const User user = runTask(TenantService().getProfile());

  const auto owner = seededOwner();
  EXPECT_EQ(user.name, q(owner.name));
  EXPECT_EQ(user.email, q(owner.email));
  EXPECT_EQ(user.role, q(owner.role));
  EXPECT_FALSE(user.outlets.isEmpty());

  QStringList expected;
  for (const auto& p : owner.permissions) expected << q(p);
  // The stored permissions must match the owner's list in the same order.
  EXPECT_EQ(AuthService().getPermissions(), expected);
  EXPECT_NE(Preferences::getString("session_permissions"), QString(R"(["stale"])"));
}

TEST_F(TenantServiceServerTest, TenantFailuresReachTheCallerAsHttpErrors) {
  struct Case {
    const char* name;
    Fault fault;
    HttpError::Kind kind;
    std::optional<int> status;  // absent: the error carries no response
    const char* message;        // the error's own text
  } cases[] = {
      {"success without data", Fault::reply(200, Json{{"success", true}}), HttpError::Kind::BadResponse, 200,
       "Tenant data is null from server"},
      {"empty success body", Fault::raw(200, "", "application/json"), HttpError::Kind::BadResponse, std::nullopt,
       HttpFault::kUnreadableAnswer},
      {"html on a success status", Fault::raw(200, "<html><body>Bad gateway</body></html>", "text/html"),
       HttpError::Kind::BadResponse, std::nullopt, HttpFault::kUnreadableAnswer},
      {"a date of the wrong type", Fault::reply(200, Json::parse(R"({"data": {"created_at": 1700000000}})")),
       HttpError::Kind::BadResponse, std::nullopt, "Failed to parse tenant: key 'created_at': expected a text"},
      {"server error travels unchanged", Fault::reply(500, Json{{"message", "Server rusak"}}),
       HttpError::Kind::BadResponse, 500, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is scripted for a single GET /tenant, so each case meets only its own fault.
    server.script("GET", "/tenant", c.fault, 1);
    try {
      runTask(TenantService().getTenant());
      // Reached only when no exception is thrown. An exception that is not an HttpError escapes
      // the loop and fails the test.
      ADD_FAILURE() << "no error";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.path(), "/tenant");
      EXPECT_EQ(e.status(), c.status);
      EXPECT_EQ(e.message(), QString(c.message));
      if (c.status == 500) {
        EXPECT_EQ(e.serverMessage(), QString("Server rusak"));
      }
    }
  }
}

TEST_F(TenantServiceServerTest, AConnectionDroppedMidBodyIsATransportError) {
  server.script("GET", "/tenant", Fault::drop(), 1);
  try {
    runTask(TenantService().getTenant());
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    // The stand-in sends a 200 status line and then closes after a few bytes
    // of the promised body; the cut-off text must not pass as the reply.
    EXPECT_EQ(e.kind(), HttpError::Kind::Connection);
    // With no response kept, the few body bytes that did arrive cannot be parsed as a reply.
    EXPECT_FALSE(e.response().has_value());
    EXPECT_FALSE(e.message().startsWith("Failed to parse"));
  }
}

TEST_F(TenantServiceServerTest, ProfileWithoutUserKeepsTheStoredPermissions) {
  Preferences::setString("session_permissions", R"(["pos"])");
  // The data holds no user, so getProfile must fail before it stores any permissions.
  server.script("GET", "/auth/me", Fault::reply(200, Json::parse(R"({"data": {"modules": []}})")), 1);
  try {
    runTask(TenantService().getProfile());
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.message(), "User object is null from server");
    EXPECT_EQ(e.status(), 200);
  }
  // The failed call left the permissions stored before it untouched.
  EXPECT_EQ(Preferences::getString("session_permissions"), QString(R"(["pos"])"));
}

}  // namespace
