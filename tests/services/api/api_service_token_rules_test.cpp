/*
 * Checks ApiService's token rules against a clock fixed by the fixture. It covers when a JWT's exp
 * claim counts as expired, how loose JSON values become integers, which HTTP errors mean an
 * expired access token, whether the stored last-activity time falls in the idle window, and which
 * paths are auth calls. Each test walks a table of named cases under SCOPED_TRACE, so a failure
 * reports the case name.
 */
#include <gtest/gtest.h>

#include "services/api/api_service.h"
#include "services/session/preferences.h"
#include "services/session/session_clock.h"
#include "support/test_jwt.h"

using kaveron::test::base64Url;
using kaveron::test::jwtExpiringAt;
using kaveron::test::jwtWithClaims;

namespace {

constexpr qint64 kNow = 1'800'000'000;  // seconds since the epoch

class TokenRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SessionClock works in milliseconds, so kNow is scaled by 1000 here while the exp claims
    // below stay in seconds; the preferences are cleared so no stored activity time leaks into the
    // idle-window cases.
    SessionClock::setForTesting([] { return kNow * 1000; });
    Preferences::clearForTesting();
  }
  void TearDown() override { SessionClock::setForTesting(nullptr); }
};

TEST_F(TokenRulesTest, JwtExpiry) {
  const QString header = base64Url(R"({"alg":"HS256"})");
  // A payload with exp equal to kNow would read as expired on its own; the shape cases reuse it to
  // show that a bad token layout still yields false.
  const QString expiredPayload = base64Url(QByteArray::fromStdString(Json{{"exp", kNow}}.dump()));
  // The margin is 120 seconds: exp at kNow + 120 is expired and kNow + 121 is not, so a token
  // counts as expired once exp <= now + 120. Zero or negative exp, missing or non-numeric exp, and
  // any token that is not three parts with a base64url, UTF-8, JSON-object payload all give false.
  struct Case {
    const char* name;
    QString token;
    bool expired;
  } cases[] = {
      {"exp at the margin counts as expired", jwtExpiringAt(kNow + 120), true},
      {"one second past the margin is valid", jwtExpiringAt(kNow + 121), false},
      {"long past", jwtExpiringAt(kNow - 3600), true},
      {"far ahead", jwtExpiringAt(kNow + 3600), false},
      {"decimal text is read", jwtWithClaims(Json{{"exp", std::to_string(kNow + 60)}}), true},
      {"decimal text ahead", jwtWithClaims(Json{{"exp", std::to_string(kNow + 500)}}), false},
      // 120.9 truncates to 120 (expired); rounding would give 121 (valid).
      {"a real number is truncated", jwtWithClaims(Json{{"exp", double(kNow) + 120.9}}), true},
      {"text that is no number", jwtWithClaims(Json{{"exp", "soon"}}), false},
      {"text with a fraction", jwtWithClaims(Json{{"exp", std::to_string(kNow) + ".5"}}), false},
      {"zero exp", jwtWithClaims(Json{{"exp", 0}}), false},
      {"negative exp", jwtWithClaims(Json{{"exp", -5}}), false},
      {"no exp", jwtWithClaims(Json{{"sub", "7"}}), false},
      {"exp is a bool", jwtWithClaims(Json{{"exp", true}}), false},
      {"two parts", header + "." + expiredPayload, false},
      {"four parts", header + "." + expiredPayload + ".sig.extra", false},
      {"payload not base64", header + ".!!!*.sig", false},
      {"payload not JSON", header + "." + base64Url("not json") + ".sig", false},
      {"payload a JSON list", header + "." + base64Url("[1800000000]") + ".sig", false},
      {"payload not UTF-8", header + "." + base64Url("{\"exp\":1,\"n\":\"\xff\xfe\"}") + ".sig", false},
      {"empty token", QString(), false},
      // "?>" runs encode to characters that differ between base64 and base64url.
      {"base64url alphabet", jwtWithClaims(Json{{"exp", kNow}, {"n", "?\?>>?\?~~"}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApiService::isJwtExpired(c.token), c.expired);
  }
}

TEST_F(TokenRulesTest, TheSameTokenIsJudgedAgainstTheClockEachTime) {
  // A token asked about on every request: valid now, expiring once the clock
  // reaches its margin, valid again only for a new token.
  const QString token = jwtExpiringAt(kNow + 600);
  EXPECT_FALSE(ApiService::isJwtExpired(token));
  // 480 + 120 = 600 reaches the token's exp, so the same string now reads as expired because it is
  // judged against the clock on every call.
  SessionClock::setForTesting([] { return (kNow + 480) * 1000; });
  EXPECT_TRUE(ApiService::isJwtExpired(token));
  EXPECT_FALSE(ApiService::isJwtExpired(jwtExpiringAt(kNow + 3600)));
  EXPECT_TRUE(ApiService::isJwtExpired(token));
  // An empty token is never reported as expired, whatever the clock says.
  EXPECT_FALSE(ApiService::isJwtExpired(QString()));
}

TEST_F(TokenRulesTest, ToInt) {
  // toInt truncates reals toward zero and parses decimal text only without a fraction;
  // out-of-range numbers, booleans, null and objects give nullopt rather than a coerced value.
  struct Case {
    const char* name;
    Json value;
    std::optional<qint64> expected;
  } cases[] = {
      {"integer", 42, 42},
      {"negative integer", -42, -42},
      {"real truncated toward zero", 41.9, 41},
      {"negative real truncated toward zero", -41.9, -41},
      {"decimal text", "1800000000", 1800000000},
      {"text with a fraction", "4.2", std::nullopt},
      {"text no number", "abc", std::nullopt},
      {"real too large", 1e30, std::nullopt},
      {"unsigned beyond range", Json(std::uint64_t(18446744073709551615ULL)), std::nullopt},
      {"bool", true, std::nullopt},
      {"null", nullptr, std::nullopt},
      {"object", Json::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApiService::toInt(c.value), c.expected);
  }
}

// Builds a BadResponse error whose response carries the status and optional body and refers back
// to its request, so the cases below differ only in status and body.
HttpError errorWith(int status, std::optional<Json> body, const QString& path = "/products") {
  HttpRequest request;
  request.path = path;
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.request = request;
  return HttpError(HttpError::Kind::BadResponse, request, response, QString());
}

TEST_F(TokenRulesTest, ExpiredTokenError) {
  // Statuses 401, 419 and 440 count as expired with any body or none; other statuses depend on
  // token-expiry wording in message, error, detail, an errors list or a plain-text body, matched
  // regardless of case.
  struct Case {
    const char* name;
    HttpError error;
    bool expired;
  } cases[] = {
      {"401", errorWith(401, std::nullopt), true},
      {"419", errorWith(419, std::nullopt), true},
      {"440", errorWith(440, Json{{"message", "whatever"}}), true},
      {"400 jwt expired in mixed capitals", errorWith(400, Json{{"message", "JWT Expired"}}), true},
      {"error key", errorWith(400, Json{{"error", "Token is expired"}}), true},
      {"detail key", errorWith(500, Json{{"detail", "Signature has expired."}}), true},
      {"errors list", errorWith(422, Json{{"errors", Json::array({"access token expired"})}}), true},
      {"expired token phrase", errorWith(403, Json{{"message", "Expired token, sign in"}}), true},
      {"token expired phrase in plain text body", errorWith(400, Json("token expired")), true},
      {"403 forbidden", errorWith(403, Json{{"message", "Forbidden"}}), false},
      {"403 without body", errorWith(403, std::nullopt), false},
      {"500 other message", errorWith(500, Json{{"message", "Database down"}}), false},
      {"expiry of something else", errorWith(400, Json{{"message", "Voucher expired"}}), false},
      {"time-out without response",
       HttpError(HttpError::Kind::Timeout, HttpRequest{}, std::nullopt, "Request timed out"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApiService::isAccessTokenExpiredError(c.error), c.expired);
  }
}

TEST_F(TokenRulesTest, IdleWindow) {
  // Both values are in milliseconds; the window is seven days inclusive, so now - 7 * day is
  // inside and one millisecond earlier is outside.
  constexpr qint64 day = 24LL * 60 * 60 * 1000;
  const qint64 now = kNow * 1000;
  struct Case {
    const char* name;
    std::optional<qint64> lastActive;
    bool within;
  } cases[] = {
      {"never active", std::nullopt, false},
      {"zero", 0, false},
      {"negative", -1, false},
      {"just now", now, true},
      {"six days ago", now - 6 * day, true},
      {"exactly seven days ago", now - 7 * day, true},
      {"seven days and a millisecond ago", now - 7 * day - 1, false},
      {"eight days ago", now - 8 * day, false},
      {"in the future", now + day, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass rewrites or removes the key, because the cases share one test and would otherwise
    // see the previous value.
    if (c.lastActive) Preferences::setInt("session_last_active_at", *c.lastActive);
    else Preferences::remove("session_last_active_at");
    EXPECT_EQ(ApiService::instance().isWithinIdleWindow(), c.within);
  }
}

TEST_F(TokenRulesTest, AuthRequests) {
  // Only login, refresh and register under /auth match, compared regardless of case.
  struct Case {
    const char* path;
    bool auth;
  } cases[] = {
      {"/auth/login", true},
      {"/AUTH/Login", true},
      {"/auth/refresh", true},
      {"/auth/register", true},
      {"/auth/switch-outlet", false},
      {"/auth/me", false},
      {"/owner-registration/register", false},
      {"/products", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ApiService::isAuthRequest(c.path), c.auth);
  }
}

}  // namespace
