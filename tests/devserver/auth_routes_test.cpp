#include <gtest/gtest.h>

#include "dev_server_fixture.h"

using devserver::Json;
namespace demo = devserver::demo;

namespace {

class AuthRoutesTest : public DevServerTest {
 protected:
  // Posts the credentials to the unscoped login path and hands back the reply's data member, which
  // later tests index for tokens and user fields.
  Json signIn(const char* email, const char* password) {
    const auto result = post(api("/auth/login"), Json{{"email", email}, {"password", password}});
    EXPECT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    return json(result)["data"];
  }

  // The slug picks the tenant segment of the path, so a test can present a token on another
  // tenant's path and expect it refused.
  httplib::Result refresh(const std::string& token, const std::string& slug = demo::kOwnerSlug) {
    return post(owner("/auth/refresh", slug), Json{{"refresh_token", token}});
  }
};

TEST_F(AuthRoutesTest, SignInAnswersTheSessionShape) {
  const auto data = signIn(demo::kOwnerEmail, demo::kOwnerPassword);
  EXPECT_EQ(data["slug"], "kopi-senja");
  // Order matters in this comparison, because a JSON array equals only the same items in the same
  // order.
  EXPECT_EQ(data["modules"], Json::array({"loyalty", "kitchen", "laundry"}));
  EXPECT_TRUE(data["permissions"].is_array());
  EXPECT_EQ(data["business_type"], "product");
  EXPECT_EQ(data["product_type"], "fnb");
  ASSERT_TRUE(data["access_token"].is_string());
  ASSERT_TRUE(data["refresh_token"].is_string());
  const auto& user = data["user"];
  EXPECT_EQ(user["id"], demo::kOwnerUserId);
  EXPECT_EQ(user["email"], demo::kOwnerEmail);
  EXPECT_EQ(user["role"], "super_admin");
  // The owner signs in with no outlet chosen and sees both outlets, while the cashier below is
  // bound to the main outlet and sees only that one.
  EXPECT_TRUE(user["outlet_id"].is_null());
  ASSERT_EQ(user["outlets"].size(), 2u);
  EXPECT_EQ(user["outlets"][0]["name"], "Kopi Senja Pusat");
  EXPECT_EQ(user["outlets"][1]["name"], "Kopi Senja Cabang Dago");

  const auto cashier = signIn(demo::kCashierEmail, demo::kCashierPassword);
  EXPECT_EQ(cashier["user"]["role"], "cashier");
  EXPECT_EQ(cashier["user"]["outlet_id"], demo::kMainOutletId);
  EXPECT_EQ(cashier["user"]["outlets"].size(), 1u);

  // The access token works on the owner path at once.
  const auto me = get(owner("/auth/me"), bearer(data["access_token"].get<std::string>()));
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
}

TEST_F(AuthRoutesTest, FailedSignIns) {
  // Each case names itself for SCOPED_TRACE, so a failing expectation reports which body broke it;
  // errorField is null where no per-field error list is expected.
  const struct {
    const char* name;
    Json body;
    int status;
    const char* errorField;
  } cases[] = {
      {"wrong password", Json{{"email", demo::kOwnerEmail}, {"password", "salah"}}, 401, nullptr},
      {"unknown e-mail", Json{{"email", "siapa@contoh.test"}, {"password", demo::kOwnerPassword}}, 401, nullptr},
      {"password with blanks",
       Json{{"email", demo::kOwnerEmail}, {"password", std::string(" ") + demo::kOwnerPassword}}, 401, nullptr},
      {"no password", Json{{"email", demo::kOwnerEmail}}, 422, "password"},
      {"blank e-mail", Json{{"email", "  "}, {"password", "x"}}, 422, "email"},
      {"not an object", Json::array(), 422, "email"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = post(api("/auth/login"), c.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    const auto body = json(result);
    EXPECT_TRUE(body["message"].is_string());
    // Failures carry a message but never a data member, whatever the status.
    EXPECT_FALSE(body.contains("data"));
    // Validation failures (422) are expected to list errors per field: for example, a body with no
    // password gives errors.password as an array. The 401 cases skip this check.
    if (c.errorField) {
      EXPECT_TRUE(body["errors"][c.errorField].is_array());
    }
  }
}

TEST_F(AuthRoutesTest, RefreshRotatesAndUsedTokensStopWorking) {
  const auto data = signIn(demo::kOwnerEmail, demo::kOwnerPassword);
  // Kept so it can be replayed after it has been rotated.
  const std::string first = data["refresh_token"];

  const auto rotated = refresh(first);
  ASSERT_TRUE(rotated);
  ASSERT_EQ(rotated->status, 200);
  const auto tokens = json(rotated)["data"];
  const std::string second = tokens["refresh_token"];
  EXPECT_NE(second, first);
  EXPECT_NE(tokens["access_token"], data["access_token"]);
  // Exactly one refresh has been made at this point, and the sign-in went to the login path, which
  // this count does not include.
  EXPECT_EQ(server.count("POST", "/auth/refresh"), 1);
  // header gives an empty string when the request had no such header, which is what a refresh
  // without a bearer leaves.
  EXPECT_EQ(server.requestsTo("POST", "/auth/refresh")[0].header("Authorization"), "") << "the refresh needs no bearer";

  const auto me = get(owner("/auth/me"), bearer(tokens["access_token"].get<std::string>()));
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);

  // Replaying the first token after its rotation must fail, while the second, still unused token
  // rotates normally.
  const auto reused = refresh(first);
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->status, 401) << "a refresh token is good for one rotation";
  EXPECT_EQ(refresh(second)->status, 200);
}

TEST_F(AuthRoutesTest, RefreshRefusals) {
  const auto data = signIn(demo::kOwnerEmail, demo::kOwnerPassword);
  const std::string token = data["refresh_token"];
  // An access token, a token on another tenant's slug and a malformed token are authentication
  // failures (401); an empty token fails validation (422).
  const struct {
    const char* name;
    std::string token;
    std::string slug;
    int status;
  } cases[] = {
      {"an access token", data["access_token"], demo::kOwnerSlug, 401},
      {"another tenant's path", token, demo::kLaundrySlug, 401},
      {"unknown token", "x.y.z", demo::kOwnerSlug, 401},
      {"empty token", "", demo::kOwnerSlug, 422},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = refresh(c.token, c.slug);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_TRUE(json(result)["message"].is_string());
  }
  // Runs after all four refusals on the same token, so it checks that no refusal spent the token.
  EXPECT_EQ(refresh(token)->status, 200) << "refusals leave the token usable";
}

TEST_F(AuthRoutesTest, RevokedAndExpiredRefreshTokensAreRefused) {
  const std::string live = signIn(demo::kOwnerEmail, demo::kOwnerPassword)["refresh_token"];
  // Revocation covers only tokens issued before it; the sign-in that follows issues a fresh token
  // that must still work.
  server.revokeRefreshTokens();
  EXPECT_EQ(refresh(live)->status, 401);
  const std::string later = signIn(demo::kOwnerEmail, demo::kOwnerPassword)["refresh_token"];
  EXPECT_EQ(refresh(later)->status, 200) << "tokens issued after the revocation work";

  // A lifetime of -1 second yields refresh tokens that are already expired when issued, so no
  // clock advance is needed.
  server.setRefreshTokenLifetime(-1);
  const std::string expired = signIn(demo::kOwnerEmail, demo::kOwnerPassword)["refresh_token"];
  EXPECT_EQ(refresh(expired)->status, 401);
}

TEST_F(AuthRoutesTest, ShortAccessLifetimeGivesTokensThatExpireOnTheServer) {
  // Set before signIn, because the lifetime applies to tokens issued afterwards.
  server.setAccessTokenLifetime(1);
  const std::string token = signIn(demo::kOwnerEmail, demo::kOwnerPassword)["access_token"];
  // Moves the token clock 2 seconds ahead, past the 1-second lifetime, so the token expires
  // without the test sleeping.
  server.tokens().advanceClock(2);
  const auto result = get(owner("/tenant"), bearer(token));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 401);
  // An expired token gets its own message, distinct from the other 401 answers.
  EXPECT_EQ(json(result)["message"], "Token is expired");
}

TEST_F(AuthRoutesTest, SwitchOutlet) {
  const auto ownerToken = ownerTokens().accessToken;
  // issueTokens yields a cashier token without going through a sign-in request.
  const auto cashierToken = server.issueTokens(demo::kCashierUserId, demo::kOwnerSlug).accessToken;
  // Outlet 99 is unknown and outlet 3 belongs to another tenant; both answer 404. An outlet that
  // exists but is not the cashier's answers 403 instead.
  const struct {
    const char* name;
    std::string token;
    Json body;
    int status;
  } cases[] = {
      {"owner to the branch", ownerToken, Json{{"outlet_id", demo::kBranchOutletId}}, 200},
      {"cashier to an outlet not theirs", cashierToken, Json{{"outlet_id", demo::kBranchOutletId}}, 403},
      {"unknown outlet", ownerToken, Json{{"outlet_id", 99}}, 404},
      {"another tenant's outlet", ownerToken, Json{{"outlet_id", 3}}, 404},
      {"no outlet id", ownerToken, Json::object(), 422},
      {"no token", "", Json{{"outlet_id", 1}}, 401},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty token sends no Authorization header at all, rather than a bare "Bearer " prefix.
    const auto result =
        post(owner("/auth/switch-outlet"), c.body, c.token.empty() ? httplib::Headers{} : bearer(c.token));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    const auto body = json(result);
    if (c.status == 200) {
      const auto& data = body["data"];
      EXPECT_EQ(data["user"]["outlet_id"], demo::kBranchOutletId);
      EXPECT_TRUE(data["access_token"].is_string());
      EXPECT_TRUE(data["refresh_token"].is_string());
      EXPECT_EQ(data["slug"], "kopi-senja");
      EXPECT_EQ(data["modules"], Json::array({"loyalty", "kitchen", "laundry"}));
      // The new access token must carry the switched outlet, and /auth/me reads it back as the
      // branch.
      const auto me = get(owner("/auth/me"), bearer(data["access_token"].get<std::string>()));
      EXPECT_EQ(json(me)["data"]["user"]["outlet_id"], demo::kBranchOutletId);
    } else {
      EXPECT_TRUE(body["message"].is_string());
    }
  }
}

TEST_F(AuthRoutesTest, ProfileAndTenantFollowTheState) {
  // Permissions and modules are changed in the state before the token is issued, and the profile
  // must report these values rather than the demo ones.
  server.state().setUserPermissions(demo::kCashierEmail, {"pos"});
  server.state().setUserModules(demo::kCashierEmail, {"loyalty"});
  const auto token = server.issueTokens(demo::kCashierUserId, demo::kOwnerSlug).accessToken;
  const auto me = get(owner("/auth/me"), bearer(token));
  ASSERT_TRUE(me);
  ASSERT_EQ(me->status, 200);
  const auto data = json(me)["data"];
  EXPECT_EQ(data["user"]["name"], "Budi Kasir");
  EXPECT_EQ(data["user"]["is_active"], true);
  EXPECT_EQ(data["permissions"], Json::array({"pos"}));
  EXPECT_EQ(data["modules"], Json::array({"loyalty"}));

  const auto tenant = get(owner("/tenant"), bearer(token));
  ASSERT_TRUE(tenant);
  ASSERT_EQ(tenant->status, 200);
  const auto t = json(tenant)["data"];
  EXPECT_EQ(t["name"], "Kopi Senja");
  EXPECT_EQ(t["slug"], "kopi-senja");
  // Only the types of is_active and created_at are checked, since the test does not fix their
  // values.
  EXPECT_TRUE(t["is_active"].is_boolean());
  EXPECT_TRUE(t["created_at"].is_string());
  ASSERT_EQ(t["outlets"].size(), 2u);
  EXPECT_EQ(t["outlets"][1]["id"], demo::kBranchOutletId);
}

}  // namespace
