/*
 * Tests how TenantService turns tenant and profile replies into values, by feeding it handmade 200
 * responses built by reply. expectFailures runs a table of bad bodies through one call and checks
 * that each throws a BadResponse HttpError with the expected path and message. In these tables a
 * missing or null body, data or user carries the response, while a value of the wrong type does
 * not. The profile tests clear Preferences before each test and check when the session_permissions
 * key is written.
 */
#include <gtest/gtest.h>

#include "services/http/http_error.h"
#include "services/session/preferences.h"
#include "services/session/tenant_service.h"
#include "support/run_task.h"

using kaveron::test::runTask;

namespace {

// A nullopt body stands for an empty reply; the request path set here is what HttpError::path() is
// compared against.
HttpResponse reply(const char* path, std::optional<Json> body) {
  HttpResponse r;
  r.status = 200;
  r.body = std::move(body);
  r.request.path = path;
  return r;
}

// One row of a failure table: the body to send, the exact message expected, and whether the error
// keeps the response.
struct Failure {
  const char* name;
  std::optional<Json> body;
  const char* message;
  bool carriesResponse;
};

template <typename Call>
void expectFailures(const char* path, const std::vector<Failure>& cases, Call call) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      call(reply(path, c.body));
      // Reached only when the call returns normally; an exception other than HttpError leaves the
      // loop and fails the test.
      ADD_FAILURE() << "no error";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::BadResponse);
      EXPECT_EQ(e.path(), QString(path));
      EXPECT_EQ(e.message(), QString(c.message));
      EXPECT_EQ(e.response().has_value(), c.carriesResponse);
    }
  }
}

TEST(TenantServiceTest, TenantReply) {
  const Tenant t = TenantService::readTenant(
      reply("/tenant", Json::parse(R"({"data": {"id": 1, "name": "Kopi Senja", "outlets": [{"id": 2}]}})")));
  EXPECT_EQ(t.name, "Kopi Senja");
  ASSERT_EQ(t.outlets.size(), 1);
  EXPECT_EQ(t.outlets[0].id, 2);

  expectFailures(
      "/tenant",
      {
          {"empty body", std::nullopt, "Response is null", true},
          {"null body", Json(nullptr), "Response is null", true},
          {"no data", Json::parse(R"({"message": "ok"})"), "Tenant data is null from server", true},
          {"null data", Json::parse(R"({"data": null})"), "Tenant data is null from server", true},
          {"html body", Json("<html>oops</html>"), "Failed to parse tenant: key 'body': expected an object", false},
          {"data a list", Json::parse(R"({"data": []})"), "Failed to parse tenant: key 'data': expected an object", false},
          {"created_at a number", Json::parse(R"({"data": {"created_at": 1700000000}})"),
           "Failed to parse tenant: key 'created_at': expected a text", false},
      },
      [](const HttpResponse& r) { TenantService::readTenant(r); });
}

class TenantProfileTest : public ::testing::Test {
 protected:
  // Permissions stored by an earlier test would otherwise decide what stored() returns here.
  void SetUp() override { Preferences::clearForTesting(); }
  static User read(const char* body) {
    // runTask drives the coroutine to its end, so a parse error surfaces here as a thrown
    // HttpError.
    return runTask(TenantService::readProfile(reply("/auth/me", Json::parse(body))));
  }
  static std::optional<QString> stored() { return Preferences::getString("session_permissions"); }
};

TEST_F(TenantProfileTest, ReadsTheUser) {
  const User u = read(R"({"data": {"user": {"name": "Sari", "outlet_id": 3, "outlets": [{"id": 3}]}}})");
  EXPECT_EQ(u.name, "Sari");
  EXPECT_EQ(u.outletId, 3);
}

TEST_F(TenantProfileTest, PermissionsAreStoredOnlyWhenTheReplyListsThem) {
  struct Case {
    const char* name;
    const char* permissions;  // JSON value, or nullptr for no key
    std::optional<QString> expected;
  } cases[] = {
      {"no key keeps the stored list", nullptr, QString(R"(["old"])")},
      {"not a list keeps the stored list", R"("pos")", QString(R"(["old"])")},
      {"an empty list is stored", "[]", QString("[]")},
      {"elements in text form", R"(["pos", 5])", QString(R"(["pos","5"])")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeding ["old"] each round is what lets the first two cases show that the stored list was
    // kept.
    Preferences::setString("session_permissions", R"(["old"])");
    std::string body = R"({"data": {"user": {})";
    // For "elements in text form" the body becomes {"data": {"user": {}, "permissions": ["pos",
    // 5]}}, and the stored text is ["pos","5"].
    if (c.permissions) body += std::string(R"(, "permissions": )") + c.permissions;
    body += "}}";
    read(body.c_str());
    EXPECT_EQ(stored(), c.expected);
  }
}

TEST_F(TenantProfileTest, PermissionsAreStoredBeforeTheUserIsRead) {
  // The text outlet_id makes reading the user throw, yet the permissions are already stored, which
  // shows they are written first.
  EXPECT_THROW(read(R"({"data": {"permissions": ["pos"], "user": {"outlet_id": "3"}}})"), HttpError);
  EXPECT_EQ(stored(), QString(R"(["pos"])"));
}

TEST_F(TenantProfileTest, Failures) {
  expectFailures(
      "/auth/me",
      {
          {"empty body", std::nullopt, "Response is null", true},
          {"no data", Json::parse(R"({"ok": true})"), "Response data is null from server", true},
          {"no user", Json::parse(R"({"data": {"permissions": []}})"), "User object is null from server", true},
          {"null user", Json::parse(R"({"data": {"user": null}})"), "User object is null from server", true},
          {"html body", Json("<html/>"), "Failed to parse profile: key 'body': expected an object", false},
          {"user a text", Json::parse(R"({"data": {"user": "sari"}})"),
           "Failed to parse profile: key 'user': expected an object", false},
          {"outlet id a text", Json::parse(R"({"data": {"user": {"outlet_id": "3"}}})"),
           "Failed to parse profile: key 'outlet_id': expected an integer", false},
      },
      [](const HttpResponse& r) { runTask(TenantService::readProfile(r)); });
}

}  // namespace
