/*
 * Checks scripted faults on a server with a single counting route. A fault can replace the route's
 * answer, delay it, drop the connection, or apply the work and then stall. The handled counter
 * shows whether the real handler ran, and the count passed to script decides how many requests a
 * fault catches before normal answers resume.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "dev_server_fixture.h"

using devserver::Fault;
using devserver::Json;
using devserver::Reply;
using devserver::Request;
using devserver::Scope;
using namespace std::chrono_literals;

namespace {

// One counting route, so a test sees whether the real handler ran.
class FaultTest : public DevServerTest {
 protected:
  // false keeps the demo routes out, so the POST route registered here is the only one.
  FaultTest() : DevServerTest(false) {
    server.route("POST", "/jobs/{id}", Scope::Unscoped, [this](const Request& req) {
      ++handled;
      return Reply::json(201, Json{{"data", {{"id", req.param("id")}}}});
    });
  }

  httplib::Result work() { return client->Post("/api/v1/jobs/1", "{}", "application/json"); }

  // Atomic because the handler runs on a server thread while the test thread reads the counter.
  std::atomic<int> handled{0};
};

TEST_F(FaultTest, ScriptedRepliesReplaceTheRoute) {
  const struct {
    const char* name;
    Fault fault;
    int status;
    std::string body;
    std::string contentType;
  } cases[] = {
      {"json error", Fault::reply(500, Json{{"message", "Server sedang sibuk"}}), 500,
       R"({"message":"Server sedang sibuk"})", "application/json"},
      {"malformed json on success", Fault::raw(200, "{\"data\": [1, 2", "application/json"), 200, "{\"data\": [1, 2",
       "application/json"},
      {"html page", Fault::raw(502, "<html><body>Bad Gateway</body></html>", "text/html"), 502,
       "<html><body>Bad Gateway</body></html>", "text/html"},
      {"odd status", Fault::reply(419, Json{{"message", "Token expired"}}), 419, R"({"message":"Token expired"})",
       "application/json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, since the loop reuses one server and one counter.
    handled = 0;
    server.script("POST", "/jobs/{id}", c.fault, 1);
    const auto faulted = work();
    ASSERT_TRUE(faulted);
    EXPECT_EQ(faulted->status, c.status);
    EXPECT_EQ(faulted->body, c.body);
    EXPECT_EQ(faulted->get_header_value("Content-Type"), c.contentType);
    EXPECT_EQ(handled, 0);

    const auto normal = work();
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->status, 201) << "a fault scripted once is used up";
    EXPECT_EQ(handled, 1);
  }
}

TEST_F(FaultTest, TimesCountsDownAndAlwaysStaysUntilCleared) {
  // Scripted twice on the wildcard pattern, so the third call reaches the route.
  server.script("POST", "/jobs/*", Fault::reply(503, Json::object()), 2);
  EXPECT_EQ(work()->status, 503);
  EXPECT_EQ(work()->status, 503);
  EXPECT_EQ(work()->status, 201);

  // With no count given, the fault stays until clearFaults.
  server.script("POST", "/jobs/{id}", Fault::reply(500, Json::object()));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(work()->status, 500);
  EXPECT_EQ(client->Get("/api/v1/jobs/1")->status, 405) << "only the scripted method";
  server.clearFaults();
  EXPECT_EQ(work()->status, 201);
  // Seven POSTs in all: three in the first block, three in the loop and one after clearing. The
  // GET uses another method and is not counted.
  EXPECT_EQ(server.count("POST", "/jobs/{id}"), 7) << "faulted requests are recorded";
}

TEST_F(FaultTest, DelayAnswersNormallyButLate) {
  server.script("POST", "/jobs/{id}", Fault::delay(300ms), 1);
  const auto start = std::chrono::steady_clock::now();
  const auto result = work();
  ASSERT_TRUE(result);
  // 290ms rather than 300ms leaves slack for clock granularity.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
  EXPECT_EQ(result->status, 201);
  EXPECT_EQ(handled, 1);
}

TEST_F(FaultTest, DroppedConnectionGivesNoCompleteAnswer) {
  server.script("POST", "/jobs/{id}", Fault::drop(), 1);
  const auto result = work();
  EXPECT_FALSE(result) << "the client must see a broken answer, got status " << (result ? result->status : 0);
  EXPECT_EQ(handled, 0) << "a dropped request is never applied";
  const auto after = work();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 201);
}

TEST_F(FaultTest, ApplyThenStallDoesTheWorkBeforeTheClientGivesUp) {
  server.script("POST", "/jobs/{id}", Fault::applyThenStall(10s), 1);
  // A 300ms read timeout against a 10s stall makes the client give up long before any answer would
  // come.
  client->set_read_timeout(0, 300'000);
  const auto start = std::chrono::steady_clock::now();
  const auto result = work();
  EXPECT_FALSE(result) << "the client times out";
  // The work is done although no answer came (a slow machine may still be on it).
  while (handled == 0 && std::chrono::steady_clock::now() - start < 5s) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(handled, 1);
}

TEST_F(FaultTest, StopWakesStalledRequests) {
  server.script("POST", "/jobs/{id}", Fault::delay(30s));
  std::thread caller([this] { (void)work(); });
  while (server.count("POST", "/jobs/{id}") == 0) std::this_thread::sleep_for(5ms);
  const auto start = std::chrono::steady_clock::now();
  server.stop();
  // stop must return well before the scripted delay ends, and the join then finds the caller's
  // request finished.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  caller.join();
}

}  // namespace
