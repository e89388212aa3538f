/*
 * Drives the dev server's public registration and app-version routes, and its idempotency-key
 * handling, over real HTTP through the DevServerTest fixture. The tests check status codes, JSON
 * shapes and how many times a handler body actually runs. Between requests, server state is
 * changed directly through server.state() to decide a registration or set a version policy. The
 * /orders tests install their own handler that wraps its work in idempotency().once and counts
 * runs with an atomic. The stall test depends on call order: a scripted fault, a short read
 * timeout, then resends on two connections, so the stored reply must outlast the failed first
 * request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dev_server_fixture.h"

using devserver::Json;

namespace {

class PublicRoutesTest : public DevServerTest {
 protected:
  // Every field here passes validation, so a case can drop or override a single field and expect
  // an error for that field alone. The final 201 in RegistrationValidation confirms the base is
  // valid.
  static Json application(const std::string& slug, const std::string& email) {
    return Json{{"business_name", "Toko Sembako Jaya"},
                {"slug", slug},
                {"owner_name", "Joko"},
                {"admin_email", email},
                {"admin_password", "rahasia123"},
                {"phone", "081298765432"}};
  }
  httplib::Result apply(const Json& body) { return post(api("/owner-registration/register"), body); }
  // The token is percent-encoded before it is appended to the query, so a token with reserved
  // characters reaches the server unchanged.
  httplib::Result status(const std::string& token) {
    return get(api("/owner-registration/status?token=" + devserver::percentEncodeSegment(token)));
  }
};

TEST_F(PublicRoutesTest, RegistrationIsPendingUntilTheServerDecides) {
  const auto result = apply(application("toko-sembako-jaya", "joko@contoh.test"));
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 201);
  const auto data = json(result)["data"];
  for (const char* key : {"registration_no", "token", "business_name", "slug", "status", "message"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(data[key].is_string());
  }
  EXPECT_EQ(data["status"], "pending");
  EXPECT_EQ(data["slug"], "toko-sembako-jaya");
  const std::string token = data["token"];

  // Polling by the returned token should echo pending, with a null rejection reason while nothing
  // has been decided.
  auto polled = json(status(token))["data"];
  EXPECT_EQ(polled["status"], "pending");
  EXPECT_TRUE(polled["rejection_reason"].is_null());
  EXPECT_TRUE(polled["whatsapp_contact"].is_string());

  // The decision is written straight into server state rather than sent through a route.
  // ASSERT_TRUE stops the test here if the update reports failure, because the polls below would
  // be meaningless.
  ASSERT_TRUE(server.state().setRegistrationStatus(token, "rejected", "Dokumen belum lengkap"));
  polled = json(status(token))["data"];
  EXPECT_EQ(polled["status"], "rejected");
  EXPECT_EQ(polled["rejection_reason"], "Dokumen belum lengkap");

  // An unknown token is a 404 with a message. A request with no token parameter at all is a
  // validation failure, 422, not a 404.
  const auto unknown = status("tidak-ada");
  EXPECT_EQ(unknown->status, 404);
  EXPECT_TRUE(json(unknown)["message"].is_string());
  EXPECT_EQ(get(api("/owner-registration/status"))->status, 422);
}

TEST_F(PublicRoutesTest, RegistrationValidation) {
  // This takes the slug sudah-ada with a pending application first, so the "slug of a pending
  // application" case below has something to collide with.
  ASSERT_EQ(apply(application("sudah-ada", "pertama@contoh.test"))->status, 201);
  // Both helpers take the body by value, so base is never changed and each case breaks exactly one
  // field.
  const auto without = [](Json body, const char* key) {
    body.erase(key);
    return body;
  };
  const auto with = [](Json body, const char* key, Json value) {
    body[key] = std::move(value);
    return body;
  };
  const auto base = application("toko-baru", "baru@contoh.test");
  // The test expects kopi-senja to be an existing tenant's slug and kOwnerEmail to be an existing
  // account's e-mail, so both are rejected as taken. An owner name of only spaces counts as
  // missing, and seven characters is too short for a password.
  const struct {
    const char* name;
    Json body;
    const char* field;
  } cases[] = {
      {"no business name", without(base, "business_name"), "business_name"},
      {"slug with capitals", with(base, "slug", "Toko-1"), "slug"},
      {"slug with a double hyphen", with(base, "slug", "toko--1"), "slug"},
      {"one-letter slug", with(base, "slug", "t"), "slug"},
      {"slug of a pending application", with(base, "slug", "sudah-ada"), "slug"},
      {"slug of a tenant", with(base, "slug", "kopi-senja"), "slug"},
      {"e-mail of an account", with(base, "admin_email", devserver::demo::kOwnerEmail), "admin_email"},
      {"malformed e-mail", with(base, "admin_email", "bukan-email"), "admin_email"},
      {"short password", with(base, "admin_password", "1234567"), "admin_password"},
      {"no phone", without(base, "phone"), "phone"},
      {"no owner name", with(base, "owner_name", "   "), "owner_name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = apply(c.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 422);
    const auto body = json(result);
    ASSERT_TRUE(body["errors"][c.field].is_array());
    // The errors object maps each field to an array of messages, and the top-level message must
    // equal the first one.
    EXPECT_EQ(body["message"], body["errors"][c.field][0]) << "the message names the first error";
  }
  // An unknown extra key such as address does not cause a rejection. The 201 also shows that none
  // of the rejected cases reserved the slug toko-baru.
  EXPECT_EQ(apply(with(base, "address", "Jl. Mawar 1"))->status, 201) << "the base application itself is valid";
}

TEST_F(PublicRoutesTest, AppVersionFollowsThePolicyOrTheScriptedAnswer) {
  const auto check = [this](int build) {
    const auto result = get(api("/public/app-version?app=pos&platform=android&build=" + std::to_string(build)));
    EXPECT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    return json(result)["data"];
  };
  // With no policy set, a client on build 1 is told nothing is needed, and store_url is omitted
  // from the data.
  auto data = check(1);
  EXPECT_EQ(data["must_update"], false);
  EXPECT_EQ(data["update_available"], false);
  EXPECT_FALSE(data.contains("store_url")) << "absent rather than null";

  devserver::AppVersionPolicy policy;
  policy.latestVersion = "2.0.0";
  policy.latestBuild = 20;
  policy.minimumBuild = 10;
  policy.releaseNotes = "Perbaikan struk";
  server.state().setAppVersion(policy);
  const struct {
    int build;
    bool must;
    bool available;
  } cases[] = {{9, true, true}, {10, false, true}, {20, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.build);
    data = check(c.build);
    EXPECT_EQ(data["must_update"], c.must);
    EXPECT_EQ(data["update_available"], c.available);
    EXPECT_EQ(data["latest_version"], "2.0.0");
    EXPECT_EQ(data["release_notes"], "Perbaikan struk");
  }

  // The override is returned verbatim, even with the wrong types (a text "true" and a numeric
  // version). This shows the server does not rebuild or normalize it.
  policy.dataOverride = Json{{"must_update", "true"}, {"latest_version", 2}};
  server.state().setAppVersion(policy);
  EXPECT_EQ(check(1), *policy.dataOverride);

  // The recorder keeps the query exactly as sent. A non-numeric build number is a 422.
  const auto recorded = server.requestsTo("GET", "/public/app-version").back();
  EXPECT_EQ(recorded.rawQuery, "app=pos&platform=android&build=1");
  EXPECT_EQ(get(api("/public/app-version?app=pos&platform=android&build=x"))->status, 422);
}

TEST_F(PublicRoutesTest, IdempotencyKeyRepeatsTheFirstReply) {
  std::atomic<int> runs{0};
  // An Unscoped route, so no bearer token is needed. runs counts how often the wrapped work really
  // executes.
  server.route("POST", "/orders", devserver::Scope::Unscoped, [&](const devserver::Request& req) {
    return server.idempotency().once(req, [&] { return devserver::Reply::json(201, Json{{"run", ++runs}}); });
  });
  const httplib::Headers keyA = {{"Idempotency-Key", "a"}};
  // Key a twice yields run 1 both times. Key b is new work, so run 2. With no key nothing is
  // remembered, so run 3. Three executions in all.
  EXPECT_EQ(json(post(api("/orders"), Json::object(), keyA))["run"], 1);
  EXPECT_EQ(json(post(api("/orders"), Json::object(), keyA))["run"], 1) << "same key, first reply";
  EXPECT_EQ(json(post(api("/orders"), Json::object(), {{"Idempotency-Key", "b"}}))["run"], 2);
  EXPECT_EQ(json(post(api("/orders"), Json::object()))["run"], 3) << "no key, no memory";
  EXPECT_EQ(runs, 3);
}

TEST_F(PublicRoutesTest, ResentRequestAfterAStalledAnswerIsNotAppliedTwice) {
  std::atomic<int> runs{0};
  server.route("POST", "/orders", devserver::Scope::Owner, [&](const devserver::Request& req) {
    return server.idempotency().once(req, [&] {
      // The 100 ms sleep widens the window in which the two racing resends below overlap inside
      // once.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return devserver::Reply::json(201, Json{{"run", ++runs}});
    });
  });
  const auto token = ownerTokens().accessToken;
  httplib::Headers headers = bearer(token);
  headers.emplace("Idempotency-Key", "sale-1");

  // The first attempt is applied but answered too late for the client.
  server.script("POST", "/orders", devserver::Fault::applyThenStall(std::chrono::milliseconds(2000)), 1);
  // A 0.5 s read timeout is shorter than the 2000 ms stall, so post returns a failed Result even
  // though the server applied the work.
  client->set_read_timeout(0, 500'000);
  EXPECT_FALSE(post(owner("/orders"), Json::object(), headers));

  // Two resends racing each other still see that one application.
  client->set_read_timeout(5, 0);
  // A second client on its own connection lets the two resends really run at the same time instead
  // of queuing on one client.
  httplib::Client second("127.0.0.1", server.port());
  Json racedBody;
  std::thread racer([&] {
    const auto r = second.Post(owner("/orders").c_str(), headers, "{}", "application/json");
    // Parsing with exceptions off keeps a bad body from throwing inside the thread. racedBody
    // stays unusable and the later check fails instead.
    if (r) racedBody = Json::parse(r->body, nullptr, false);
  });
  const auto resent = post(owner("/orders"), Json::object(), headers);
  racer.join();
  ASSERT_TRUE(resent);
  EXPECT_EQ(resent->status, 201);
  // Both resends receive the stored reply of the stalled first attempt, and the work ran once.
  EXPECT_EQ(json(resent)["run"], 1);
  EXPECT_EQ(racedBody["run"], 1);
  EXPECT_EQ(runs, 1);

  // The key is remembered per tenant: another tenant's same key is new work.
  auto laundryHeaders =
      bearer(server.issueTokens(devserver::demo::kLaundryOwnerUserId, devserver::demo::kLaundrySlug).accessToken);
  laundryHeaders.emplace("Idempotency-Key", "sale-1");
  // The same key sale-1 under the laundry tenant runs the work again (run 2), so stored keys are
  // separate per tenant.
  EXPECT_EQ(json(post(owner("/orders", devserver::demo::kLaundrySlug), Json::object(), laundryHeaders))["run"], 2);

  // A duplicate that arrives while the first is still being applied is
  // turned away with 409 at once; the first lands all the same.
  headers.erase("Idempotency-Key");
  headers.emplace("Idempotency-Key", "sale-2");
  server.script("POST", "/orders", devserver::Fault::slowApply(std::chrono::milliseconds(1000)), 1);
  Json earlyBody;
  // A jthread joins on destruction, so an early ASSERT return below still waits for this request
  // to finish.
  std::jthread early([&] {
    const auto r = second.Post(owner("/orders").c_str(), headers, "{}", "application/json");
    if (r) earlyBody = Json::parse(r->body, nullptr, false);
  });
  while (server.idempotency().processing() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const auto duplicate = post(owner("/orders"), Json::object(), headers);
  ASSERT_TRUE(duplicate);
  // The duplicate is refused at once with 409 rather than waiting for the first to finish.
  EXPECT_EQ(duplicate->status, 409);
  early.join();
  EXPECT_EQ(earlyBody["run"], 3);
  // After the first lands, the same key replays its stored reply, so the body matches and runs
  // stays at 3.
  EXPECT_EQ(json(post(owner("/orders"), Json::object(), headers)), earlyBody);
  EXPECT_EQ(runs, 3);
}

}  // namespace
