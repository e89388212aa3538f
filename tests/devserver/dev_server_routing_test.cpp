/*
 * Tests the router on a server with no demo routes, only echo routes that return the path, slug,
 * id parameter, user and query pairs the router handed them. It covers owner and unscoped dispatch
 * with decoded segments, the errors for unknown slugs, routes and methods, the bearer rules on
 * owner routes, the shape of issued tokens, and what the request recorder keeps.
 */
#include <gtest/gtest.h>

#include "dev_server_fixture.h"

using devserver::Access;
using devserver::Json;
using devserver::Reply;
using devserver::Request;
using devserver::Scope;

namespace {

// A server with only the routes a test registers, each echoing what the
// router handed it.
class RouterTest : public DevServerTest {
 protected:
  RouterTest() : DevServerTest(false) {
    // Query pairs go out as two-element arrays, so their order and any duplicate keys survive into
    // the reply.
    const auto echo = [](const Request& req) {
      Json query = Json::array();
      for (const auto& [k, v] : req.query) query.push_back(Json::array({k, v}));
      return Reply::json(
          200,
          Json{{"path", req.path}, {"slug", req.slug}, {"id", req.param("id")}, {"user", req.userId}, {"query", query}});
    };
    // The same pattern is registered on both scopes, and owner requests and unscoped requests each
    // reach their own registration.
    server.route("GET", "/items/{id}", Scope::Owner, echo);
    server.route("GET", "/items/{id}", Scope::Unscoped, echo);
    // Access::Public lets this owner route run without a token.
    server.route("POST", "/open", Scope::Owner, echo, Access::Public);
    server.route("GET", "/boom", Scope::Unscoped, [](const Request&) -> Reply { throw std::runtime_error("boom"); });
  }
};

TEST_F(RouterTest, OwnerAndUnscopedPathsReachTheirOwnRoutesWithDecodedSegments) {
  const auto tokens = ownerTokens();
  // %2F encodes a slash inside the id, so the expected id is a/b rather than two segments.
  const auto scoped = get(owner("/items/a%2Fb") + "?x=1", bearer(tokens.accessToken));
  ASSERT_TRUE(scoped);
  EXPECT_EQ(scoped->status, 200);
  const auto s = json(scoped);
  EXPECT_EQ(s["slug"], "kopi-senja");
  EXPECT_EQ(s["id"], "a/b") << "an encoded slash stays inside its segment";
  EXPECT_EQ(s["user"], devserver::demo::kOwnerUserId);

  const auto unscoped = get(api("/items/7"));
  ASSERT_TRUE(unscoped);
  EXPECT_EQ(unscoped->status, 200) << "unscoped routes need no token";
  // Unscoped requests carry an empty slug.
  EXPECT_EQ(json(unscoped)["slug"], "");
  EXPECT_EQ(json(unscoped)["path"], "/items/7");
}

TEST_F(RouterTest, EncodedSlugIsDecodedAsOneSegment) {
  // Adds a tenant whose slug holds a space and a slash, then issues tokens for it directly.
  server.state().write([](devserver::StoreData& d) {
    devserver::TenantRecord odd;
    odd.id = 9;
    odd.slug = "toko kita/2";
    d.tenants.push_back(odd);
  });
  const auto tokens = server.issueTokens(devserver::demo::kOwnerUserId, "toko kita/2");
  const auto result = get(owner("/items/1", "toko kita/2"), bearer(tokens.accessToken));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(json(result)["slug"], "toko kita/2");
}

TEST_F(RouterTest, UnknownSlugRouteOrMethodAnswerWithAMessage) {
  const struct {
    const char* name;
    std::string method;
    std::string target;
    int status;
  } cases[] = {
      {"unknown slug", "GET", owner("/items/1", "tidak-ada"), 404},
      {"unknown route", "GET", api("/nothing"), 404},
      {"outside the api prefix", "GET", "/items/1", 404},
      {"other method", "DELETE", api("/items/1"), 405},
      {"handler throws", "GET", api("/boom"), 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only GET and DELETE occur among the cases.
    const auto result = c.method == "GET" ? get(c.target) : client->Delete(c.target.c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_TRUE(json(result)["message"].is_string());
  }
}

TEST_F(RouterTest, BearerRules) {
  const auto valid = ownerTokens();
  // A negative lifetime issues a token that is already expired. The lifetime is reset before the
  // other tenant's token is issued, so that token is valid.
  server.setAccessTokenLifetime(-10);
  const auto expired = ownerTokens();
  server.setAccessTokenLifetime(3600);
  const auto otherTenant = server.issueTokens(devserver::demo::kLaundryOwnerUserId, devserver::demo::kLaundrySlug);

  const struct {
    const char* name;
    httplib::Headers headers;
    int status;
    const char* message;
  } cases[] = {
      {"no header", {}, 401, "Unauthenticated."},
      {"not a bearer", {{"Authorization", "Basic " + valid.accessToken}}, 401, "Unauthenticated."},
      {"unknown token", bearer("a.b.c"), 401, "Unauthenticated."},
      {"refresh token as bearer", bearer(valid.refreshToken), 401, "Unauthenticated."},
      {"another tenant's token", bearer(otherTenant.accessToken), 401, "Unauthenticated."},
      {"expired token", bearer(expired.accessToken), 401, "Token is expired"},
      {"valid token", bearer(valid.accessToken), 200, nullptr},
      {"scheme in lower case", {{"Authorization", "bearer " + valid.accessToken}}, 200, nullptr},
  };
  // Every case hits the same owner route, so only the headers decide the status.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = get(owner("/items/1"), c.headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    if (c.message) {
      // The whole reply body must be exactly the message object, with no other members.
      EXPECT_EQ(json(result), (Json{{"message", c.message}}));
    }
  }

  const auto open = post(owner("/open"), Json::object());
  ASSERT_TRUE(open);
  EXPECT_EQ(open->status, 200) << "a public owner route needs no token";
}

TEST_F(RouterTest, TokensAreJwtShapedWithSubjectAndExpiry) {
  server.setAccessTokenLifetime(90);
  const auto tokens = ownerTokens();
  const auto first = tokens.accessToken.find('.');
  const auto second = tokens.accessToken.find('.', first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(tokens.accessToken.find('.', second + 1), std::string::npos);
  EXPECT_EQ(tokens.accessToken.substr(0, first), "eyDuzGxeQrFEGjM9VoQyRnC8jPN6VmxYFDQ1");  // {"alg":"HS256","typ":"JWT"}

  // base64url without padding, decoded by hand
  std::string payload = tokens.accessToken.substr(first + 1, second - first - 1);
  std::string decoded;
  unsigned value = 0;
  int bits = 0;
  // Each base64url character adds 6 bits to value, and whenever 8 or more bits are pending the top
  // byte is emitted. Four characters give 24 bits, which is three bytes; fewer than 8 trailing
  // bits are left over, as unpadded input allows.
  for (char c : payload) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const auto pos = alphabet.find(c);
    ASSERT_NE(pos, std::string::npos) << "payload must be base64url";
    value = (value << 6) | static_cast<unsigned>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      decoded.push_back(static_cast<char>((value >> bits) & 0xff));
    }
  }
  const auto claims = Json::parse(decoded);
  EXPECT_EQ(claims["sub"], std::to_string(devserver::demo::kOwnerUserId));
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // A 2-second tolerance covers the time between issuing the token and this check.
  EXPECT_NEAR(claims["exp"].get<long long>(), now + 90, 2);
}

TEST_F(RouterTest, RecorderKeepsRawTargetQueryOrderHeadersAndBody) {
  const auto tokens = ownerTokens();
  // The query mixes an encoded space, an encoded + and &, a repeated key and a key with no value.
  const std::string target = owner("/items/5") + "?z=1&a=two%20words&q=a%2Bb%26c&a=again&flag";
  ASSERT_TRUE(get(target, {{"Authorization", "Bearer " + tokens.accessToken}, {"X-Trace", "t-1"}}));
  const std::string body = R"({"b":1,"a":[2,3]})";
  ASSERT_TRUE(client->Post(owner("/open").c_str(), body, "application/json"));
  ASSERT_TRUE(get(api("/nothing")));

  const auto all = server.requests();
  ASSERT_EQ(all.size(), 3u);
  const auto& first = all[0];
  EXPECT_EQ(first.method, "GET");
  EXPECT_EQ(first.target, target);
  EXPECT_EQ(first.path, "/items/5");
  EXPECT_EQ(first.slug, "kopi-senja");
  EXPECT_EQ(first.rawQuery, "z=1&a=two%20words&q=a%2Bb%26c&a=again&flag");
  // Decoded pairs stay in request order: the repeated key a appears twice, and flag gets an empty
  // value.
  const devserver::QueryPairs expected = {{"z", "1"}, {"a", "two words"}, {"q", "a+b&c"}, {"a", "again"}, {"flag", ""}};
  EXPECT_EQ(first.query, expected);
  EXPECT_EQ(first.header("x-trace"), "t-1") << "header names are case-insensitive";
  EXPECT_EQ(first.header("Authorization"), "Bearer " + tokens.accessToken);

  EXPECT_EQ(all[1].body, body) << "the raw body, byte for byte";
  EXPECT_EQ(all[1].json()["a"], Json::array({2, 3}));

  EXPECT_EQ(server.count("GET", "/items/{id}"), 1);
  // count is expected to match a lowercase method and a concrete path as well as the route
  // pattern.
  EXPECT_EQ(server.count("get", "/items/5"), 1);
  EXPECT_EQ(server.count("POST", "/items/{id}"), 0);
  EXPECT_EQ(server.requestsTo("POST", "/open").size(), 1u);
  // The unrouted GET, answered 404, still appears in the recorder.
  EXPECT_EQ(server.count("GET", "/nothing"), 1) << "unanswered requests are recorded too";

  server.clearRecorded();
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
