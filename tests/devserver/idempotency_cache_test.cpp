// The stand-in's "Idempotency-Key" rules, as the servers it stands in for
// keep them, and the scripted faults that act while or after a request is applied.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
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
    // Each applied request gets the next number; {"refuse": true} is
    // refused, {"fail": true} fails; {"held": true} waits for release().
    server.route("POST", "/jobs", Scope::Unscoped, [this](const Request& req) {
      ++runs;
      if (req.json.value("held", false)) {
        std::unique_lock<std::mutex> lock(gate);
        ++heldNow;
        opened.wait(lock, [this] { return released; });
      }
      if (req.json.value("refuse", false)) return Reply::message(422, "Ditolak.");
      if (req.json.value("fail", false)) return Reply::message(500, "Server Error");
      return Reply::json(201, Json{{"data", {{"number", ++applied}}}});
    });
    server.idempotency().setClock([this] { return now; });
  }
  // The route reads this fixture's members: no request may still run once
  // they are gone (a failed check can leave one behind).
  ~IdempotencyTest() override {
    release();
    server.stop();
  }

  httplib::Result job(const std::string& key, const Json& body = Json{{"item", 1}}) {
    return post(api("/jobs"), body, {{"Idempotency-Key", key}});
  }
  static int number(const httplib::Result& r) { return json(r)["data"]["number"].get<int>(); }
  void release() {
    {
      std::lock_guard<std::mutex> lock(gate);
      released = true;
    }
    opened.notify_all();
  }
  // Waits (bounded) until `done` holds.
  static bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    return done();
  }

  std::atomic<int> applied{0};
  std::atomic<int> runs{0};
  std::mutex gate;
  std::condition_variable opened;
  bool released = false;
  int heldNow = 0;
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

// A repeat of a key whose first request is still being worked on is turned
// away at once with a 409, never held until the first is done: the first
// still lands, and once it has, the key answers with its reply.
TEST_F(IdempotencyTest, AKeyStillBeingProcessedIsRefusedWith409AndTheFirstStillLands) {
  const Json held{{"held", true}};
  std::optional<httplib::Result> first;
  std::jthread early([&] {
    httplib::Client other("127.0.0.1", server.port());
    first.emplace(other.Post(api("/jobs").c_str(), {{"Idempotency-Key", "slow"}}, held.dump(), "application/json"));
  });
  // Destroyed first: a failed check lets the held request go before the join.
  struct Release {
    std::function<void()> go;
    ~Release() { go(); }
  } releaseOnExit{[this] { release(); }};
  ASSERT_TRUE(waitFor([&] {
    std::lock_guard<std::mutex> lock(gate);
    return heldNow == 1;
  }));

  const auto repeat = job("slow", held);
  ASSERT_TRUE(repeat);
  EXPECT_EQ(repeat->status, 409);
  EXPECT_EQ(json(repeat)["message"], IdempotencyCache::kInFlightText);
  const auto otherBody = job("slow", Json{{"item", 2}});
  ASSERT_TRUE(otherBody);
  EXPECT_EQ(otherBody->status, 422) << "another body under the key is refused as always";
  EXPECT_EQ(runs, 1) << "neither repeat reached the route";

  release();
  early.join();
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->status, 201);
  EXPECT_EQ(number(*first), 1);
  const auto later = job("slow", held);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->body, (*first)->body) << "once done, the key answers with the first reply";
  EXPECT_EQ(applied, 1);
}

// The scripted form of the same: the server takes its time over a request
// that already holds its key.
TEST_F(IdempotencyTest, SlowApplyHoldsTheKeyWhileItWorks) {
  server.script("POST", "/jobs", Fault::slowApply(1s), 1);
  std::optional<httplib::Result> first;
  std::jthread early([&] {
    httplib::Client other("127.0.0.1", server.port());
    first.emplace(
        other.Post(api("/jobs").c_str(), {{"Idempotency-Key", "s1"}}, Json{{"item", 1}}.dump(), "application/json"));
  });
  ASSERT_TRUE(waitFor([&] { return server.idempotency().processing() == 1; }));
  const auto repeat = job("s1");
  ASSERT_TRUE(repeat);
  EXPECT_EQ(repeat->status, 409);
  EXPECT_EQ(applied, 0) << "the first has not landed yet";
  early.join();
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->status, 201);
  EXPECT_EQ(number(*first), 1) << "it lands after the 409 all the same";
  EXPECT_EQ(job("s1")->body, (*first)->body);
  EXPECT_EQ(applied, 1);
}

// Some servers keep every answer under its key, not only a success: with the
// switch on, a refusal or failure of the route comes back for a repeat
// without the route running again. A fault in front of the route reached no
// route and is never kept.
TEST_F(IdempotencyTest, TheSwitchKeepsTheRoutesErrorAnswersUnderTheirKey) {
  const struct {
    const char* name;
    Json body;
    std::optional<Fault> fault;
    int status;
  } answers[] = {
      {"refused by the route", Json{{"refuse", true}}, std::nullopt, 422},
      {"failed in the route", Json{{"fail", true}}, std::nullopt, 500},
      {"a fault before the route", Json{{"item", 1}}, Fault::reply(503, Json{{"message", "Sibuk"}}), 503},
  };
  for (const bool keeps : {false, true}) {
    server.idempotency().setKeepsErrorAnswers(keeps);
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(a.name) + (keeps ? ", errors kept" : ", errors not kept"));
      const std::string key = std::string(a.name) + (keeps ? "-kept" : "-plain");
      if (a.fault) server.script("POST", "/jobs", *a.fault, 1);
      const int before = runs;
      const auto answered = job(key, a.body);
      ASSERT_TRUE(answered);
      EXPECT_EQ(answered->status, a.status);
      const auto repeat = job(key, a.body);
      ASSERT_TRUE(repeat);
      const bool replayed = keeps && !a.fault;
      if (replayed) {
        EXPECT_EQ(repeat->status, a.status);
        EXPECT_EQ(repeat->body, answered->body);
        EXPECT_EQ(runs, before + 1) << "the repeat got the kept answer";
      } else {
        EXPECT_EQ(runs, before + (a.fault ? 1 : 2)) << "the repeat ran the route";
      }
      EXPECT_EQ(job(key, Json{{"item", 9}})->status, replayed || a.fault ? 422 : 201)
          << "a kept answer ties the key to its body like a success";
    }
  }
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the stalled answer is waited out; the others may be slow to come.
    if (c.status) client->set_read_timeout(5, 0);
    else client->set_read_timeout(0, 300'000);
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
    while ((applied == before || server.idempotency().processing() > 0) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    EXPECT_EQ(applied, before + 1) << "the work was done";
    const auto retry = job(key);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->status, 201);
    EXPECT_EQ(number(retry), before + 1) << "the first answer, not a second application";
  }
}

}  // namespace
