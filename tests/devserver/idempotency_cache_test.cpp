// The stand-in's "Idempotency-Key" rules, as the servers it stands in for
// keep them, and the scripted faults that act after a request was applied.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dev_server_fixture.h"

using devserver::Fault;
using devserver::IdempotencyCache;
using devserver::Json;
using devserver::Reply;
using devserver::Request;
using devserver::Scope;
using namespace std::chrono_literals;

namespace {

class IdempotencyTest : public DevServerTest {
 protected:
  IdempotencyTest() : DevServerTest(false) {
    // Each applied request gets the next number; {"refuse": true} is refused.
    server.route("POST", "/jobs", Scope::Unscoped, [this](const Request& req) {
      if (req.json.value("refuse", false)) return Reply::message(422, "Ditolak.");
      return Reply::json(201, Json{{"data", {{"number", ++applied}}}});
    });
    server.idempotency().setClock([this] { return now; });
  }

  httplib::Result job(const std::string& key, const Json& body = Json{{"item", 1}}) {
    return post(api("/jobs"), body, {{"Idempotency-Key", key}});
  }
  static int number(const httplib::Result& r) { return json(r)["data"]["number"].get<int>(); }

  std::atomic<int> applied{0};
  IdempotencyCache::Clock::time_point now = IdempotencyCache::Clock::now();
};

TEST_F(IdempotencyTest, TheSameKeyAndBodyGetTheFirstAnswerAndAnotherBodyIsRefused) {
  const auto first = job("k1");
  ASSERT_EQ(first->status, 201);
  const auto repeat = job("k1");
  ASSERT_EQ(repeat->status, 201);
  EXPECT_EQ(repeat->body, first->body);
  EXPECT_EQ(applied, 1);

  const auto other = job("k1", Json{{"item", 2}});
  EXPECT_EQ(other->status, 422);
  EXPECT_EQ(json(other)["message"], "Idempotency-Key reused with a different request");
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(job("k1")->body, first->body) << "the refusal left the first answer in place";
  EXPECT_EQ(number(job("k2")), 2) << "another key is another request";
}

TEST_F(IdempotencyTest, OnlyAppliedRequestsAreRemembered) {
  EXPECT_EQ(job("r1", Json{{"refuse", true}})->status, 422);
  EXPECT_EQ(server.idempotency().size(), 0);
  // A route that refused applied nothing: the same key and body run again.
  EXPECT_EQ(job("r1", Json{{"refuse", true}})->status, 422);
  // A fault in front of the route never reached it: nothing to remember.
  server.script("POST", "/jobs", Fault::reply(503, Json::object()), 1);
  EXPECT_EQ(job("r2")->status, 503);
  EXPECT_EQ(number(job("r2")), 1);
  EXPECT_EQ(applied, 1);
}

TEST_F(IdempotencyTest, KeysAreKeptForABoundedTimeAndNumber) {
  server.idempotency().setLimits(10min, 3);
  EXPECT_EQ(number(job("a")), 1);
  now += 9min;
  EXPECT_EQ(number(job("a")), 1) << "still kept";
  now += 2min;
  EXPECT_EQ(number(job("a")), 2) << "expired: applied anew";

  for (const char* key : {"b", "c", "d"}) job(key);
  EXPECT_EQ(server.idempotency().size(), 3);
  EXPECT_EQ(number(job("b")), 3) << "the newest three are kept";
  EXPECT_EQ(number(job("a")), 6) << "the oldest went first";
  EXPECT_EQ(server.idempotency().size(), 3);
}

TEST_F(IdempotencyTest, FaultsAfterApplyKeepTheWorkAndTheRetryGetsTheFirstAnswer) {
  const struct {
    const char* name;
    Fault fault;
    int status;  // 0: no complete answer
  } cases[] = {
      {"502 after apply", Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}}), 502},
      {"503 after apply", Fault::applyThenReply(503, Json::object()), 503},
      {"504 after apply", Fault::applyThenReply(504, Json::object()), 504},
      {"closed after apply", Fault::applyThenDrop(), 0},
      {"stalled after apply", Fault::applyThenStall(10s), 0},
  };
  client->set_read_timeout(0, 300'000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = applied;
    const std::string key = std::string("after-") + c.name;
    server.script("POST", "/jobs", c.fault, 1);
    const auto faulted = job(key);
    if (c.status) {
      ASSERT_TRUE(faulted);
      EXPECT_EQ(faulted->status, c.status);
    } else {
      EXPECT_FALSE(faulted) << "no complete answer, got status " << (faulted ? faulted->status : 0);
    }
    // The work is done although no answer came (a slow machine may still be on it).
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (applied == before && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(applied, before + 1) << "the work was done";
    const auto retry = job(key);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->status, 201);
    EXPECT_EQ(number(retry), before + 1) << "the first answer, not a second application";
  }
}

}  // namespace
