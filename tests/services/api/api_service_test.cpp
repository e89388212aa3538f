/*
 * ApiService is tested at two levels. The static helpers are checked by tables: getImageUrl builds
 * image addresses and extractErrorMessage pulls a message out of an error body. The shared client
 * is checked against a loopback server whose handler records each request target under a mutex;
 * the handler runs on the server's thread, and the test reads the list from its own thread. Each
 * client test starts from a reset service, so the order in which tests run does not matter.
 */
#include <gtest/gtest.h>

#include <QtGlobal>

#include <mutex>

#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/session/preferences.h"
#include "support/loopback_server.h"
#include "support/run_task.h"

using kaveron::test::LoopbackServer;
using kaveron::test::runTask;

namespace {

TEST(ApiServiceTest, ImageUrl) {
  ApiConfig::setBaseUrlForTesting(QString("https://pos.example.com/api/v1"));
  struct Case {
    std::optional<QString> path;
    const char* expected;
  } cases[] = {
      {std::nullopt, ""},
      {QString(""), ""},
      {QString("storage/p/1.png"), "https://pos.example.com/storage/p/1.png"},
      {QString("/storage/p/1.png"), "https://pos.example.com/storage/p/1.png"},
      {QString("https://cdn.example.com/a.png"), "https://cdn.example.com/a.png"},
      {QString("http://cdn.example.com/a.png"), "http://cdn.example.com/a.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.value_or("<absent>").toStdString());
    EXPECT_EQ(ApiService::getImageUrl(c.path), QString(c.expected));
  }
  ApiConfig::setBaseUrlForTesting(std::nullopt);
}

// The fields are tried in order: message, error, detail, then errors. Text is trimmed, and an
// errors object gives the first text of its first list. A number or a blank message makes the
// whole object, serialized, the result, and a plain string body is returned as it is.
TEST(ApiServiceTest, ExtractErrorMessage) {
  struct Case {
    const char* name;
    std::optional<Json> body;
    const char* expected;
  } cases[] = {
      {"absent body", std::nullopt, ""},
      {"blank-padded message is trimmed", Json::parse(R"({"message":"  Token expired  "})"), "Token expired"},
      {"null message falls to error", Json::parse(R"({"message":null,"error":"jwt expired"})"), "jwt expired"},
      {"detail when message and error absent", Json::parse(R"({"detail":"Not allowed"})"), "Not allowed"},
      {"errors object of lists gives the first text",
       Json::parse(R"({"errors":{"email":["Email sudah dipakai","x"],"name":["y"]}})"), "Email sudah dipakai"},
      {"errors list gives its first element", Json::parse(R"({"errors":["first","second"]})"), "first"},
      {"errors text", Json::parse(R"({"errors":"  broken  "})"), "broken"},
      {"a number message gives the whole object", Json::parse(R"({"message":42})"), R"({"message":42})"},
      {"blank message gives the whole object", Json::parse(R"({"message":"   "})"), R"({"message":"   "})"},
      {"plain text body", Json("Service Unavailable"), "Service Unavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApiService::extractErrorMessage(c.body), QString(c.expected));
  }
}

class ApiServiceClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler runs on the server's thread, so each write to targets takes the mutex that
    // lastTarget also takes.
    server.server().Get(R"(/api/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      targets.push_back(req.target);
      res.set_content(R"({"data":{}})", "application/json");
    });
    server.start();
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.url()) + "/api/v1");
    // The reset here and in TearDown means each test starts with no client built.
    ApiService::instance().resetForTesting();
  }
  void TearDown() override {
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
  }
  std::string lastTarget() {
    std::lock_guard lock(mutex);
    return targets.empty() ? std::string() : targets.back();
  }

  LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> targets;
};

TEST_F(ApiServiceClientTest, ClientBeforeFirstBuildIsAProgrammingError) {
  // Asking for the client before any init or initWithSlug throws logic_error and returns no null.
  EXPECT_THROW(ApiService::instance().client(), std::logic_error);
}

TEST_F(ApiServiceClientTest, InitReadsTheStoredSlugOnce) {
  Preferences::setString("owner_slug", "kopi-senja");
  runTask(ApiService::instance().init());
  EXPECT_EQ(ApiService::instance().client()->baseUrl(),
            QString::fromStdString(server.url()) + "/api/v1/owner/kopi-senja");
  Preferences::setString("owner_slug", "other");
  // A second init after the slug has changed keeps the first slug, so init reads the stored value
  // only once.
  runTask(ApiService::instance().init());
  EXPECT_TRUE(ApiService::instance().client()->baseUrl().endsWith("/owner/kopi-senja"));
  Preferences::remove("owner_slug");
}

TEST_F(ApiServiceClientTest, EmptySlugUsesTheBareBaseUrl) {
  runTask(ApiService::instance().initWithSlug(""));
  EXPECT_EQ(ApiService::instance().client()->baseUrl(), QString::fromStdString(server.url()) + "/api/v1");
}

// The slug is percent-encoded as one segment: "/" becomes %2F, "?" %3F, "#" %23 and "%" %25, so
// "x%2Fy" goes out as "x%252Fy". The slugs "." and ".." fall back to the bare base URL.
TEST_F(ApiServiceClientTest, SlugIsOnePathSegment) {
  struct Case {
    const char* slug;
    const char* target;
  } cases[] = {
      {"kopi-senja", "/api/v1/owner/kopi-senja/tenant"},
      {"../../evil", "/api/v1/owner/..%2F..%2Fevil/tenant"},
      {"..", "/api/v1/tenant"},
      {".", "/api/v1/tenant"},
      {"a?b#c", "/api/v1/owner/a%3Fb%23c/tenant"},
      {"x%2Fy", "/api/v1/owner/x%252Fy/tenant"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slug);
    runTask(ApiService::instance().initWithSlug(c.slug));
    runTask(ApiService::instance().client()->get("/tenant"));
    EXPECT_EQ(lastTarget(), c.target);
  }
}

TEST_F(ApiServiceClientTest, RebuildReplacesTheClientForTheNextRequest) {
  runTask(ApiService::instance().initWithSlug("first"));
  auto old = ApiService::instance().client();
  runTask(ApiService::instance().initWithSlug("second"));
  EXPECT_NE(old, ApiService::instance().client());
  runTask(ApiService::instance().client()->get("/tenant"));
  EXPECT_EQ(lastTarget(), "/api/v1/owner/second/tenant");
  // A client taken before the rebuild still sends with its own slug, so requests already holding
  // it are not cut off.
  runTask(old->get("/tenant"));
  EXPECT_EQ(lastTarget(), "/api/v1/owner/first/tenant") << "a held client keeps working";
}

}  // namespace
