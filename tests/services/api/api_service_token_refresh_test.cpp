// The shared client's token handling against the local stand-in over
// loopback: single-flight refresh, the retry after an expired-token answer,
// the idle window and the forced sign-out.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <iostream>

#include "config/api_config.h"
#include "dev_server.h"
#include "services/api/api_service.h"
#include "services/session/auth_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_clock.h"
#include "services/session/session_tokens.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

using kaveron::test::runTask;
namespace demo = devserver::demo;

namespace {

// One day is 86,400,000 ms, used to move the session clock past or within the idle window.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
// The message the client gives to its own 401 when it stops a request without sending it; a server
// answer keeps the server's own text.
const char* const kLocal401 = "Sesi Anda telah berakhir. Silakan login kembali.";

// On failure, status is 0 when the HttpError carries none, and message prefers the server's text
// over the local one.
struct Outcome {
  bool ok = false;
  int status = 0;
  QString message;
};

QCoro::Task<Outcome> sendOne(std::shared_ptr<HttpClient> client, QByteArray method, QString path) {
  Outcome o;
  HttpRequest request;
  request.method = method;
  request.path = path;
  try {
    const HttpResponse r = co_await client->send(request);
    o.ok = true;
    o.status = r.status;
  } catch (const HttpError& e) {
    o.status = e.status().value_or(0);
    o.message = e.serverMessage().value_or(e.message());
  }
  co_return o;
}

QCoro::Task<std::vector<Outcome>> awaitAll(std::vector<QCoro::Task<Outcome>> tasks) {
  std::vector<Outcome> out;
  // Awaiting in order does not make the requests run one after another, since each task was
  // started when sendOne was called.
  for (auto& t : tasks) out.push_back(co_await std::move(t));
  co_return out;
}

// Starts every request before any of them is answered, as screens that load
// several things at once do, then waits for all.
std::vector<Outcome> sendTogether(int n, const char* path = "/ping", QByteArray method = "GET") {
  // Every request shares one client, so they all draw on the same token state and the same
  // refresh.
  auto client = ApiService::instance().client();
  std::vector<QCoro::Task<Outcome>> tasks;
  for (int i = 0; i < n; ++i) tasks.push_back(sendOne(client, method, path));
  return runTask(awaitAll(std::move(tasks)));
}

class TokenRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::clearForTesting();
    // The in-memory store lets tests peek at what was saved without touching the platform's
    // storage.
    SessionTokens::instance().useStore(store);
    // An owner route of our own whose only job is to check the bearer token.
    server.route("GET", "/ping", devserver::Scope::Owner, [](const devserver::Request& req) {
      return devserver::Reply::json(200, devserver::Json{{"data", {{"user_id", req.userId}}}});
    });
    // A public login route lets a test script a 401 on sign-in and check that it is not treated as
    // an expired session.
    server.route(
        "POST", "/auth/login", devserver::Scope::Owner,
        [](const devserver::Request&) { return devserver::Reply::message(200, "ok"); }, devserver::Access::Public);
    server.start();
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
    // The hook counts navigations and records whether the user name and access token were already
    // gone when the sign-in screen was asked for.
    ApiService::instance().setReturnToSignIn([this] {
      ++navigations;
      keysGoneAtNavigation = !Preferences::contains("user_name") && SessionTokens::instance().accessToken().isEmpty();
      failuresAtNavigation = failuresSeen;
    });
  }

  void TearDown() override {
    // The token state is reset first, then the service and the config, so no refresh or guard
    // carries into the next test.
    ApiService::instance().resetTokenStateForTesting();
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
    ApiConfig::setTimeoutForTesting(std::nullopt);
    SessionClock::setForTesting(nullptr);
  }

  // A session as a sign-in leaves it, with an access token the server keeps
  // valid for `accessLifetime` seconds.
  void signIn(long long accessLifetime) {
    // The lifetime applies only to this pair; it is set back to 3600 so that refreshed tokens get
    // an hour.
    server.setAccessTokenLifetime(accessLifetime);
    const auto pair = server.issueTokens(demo::kOwnerUserId, demo::kOwnerSlug);
    server.setAccessTokenLifetime(3600);
    oldAccess = QString::fromStdString(pair.accessToken);
    oldRefresh = QString::fromStdString(pair.refreshToken);
    runTask(SessionTokens::instance().replaceSession(oldAccess, oldRefresh));
    Preferences::setString("owner_slug", demo::kOwnerSlug);
    Preferences::setString("user_name", "Rina");
    Preferences::setInt("outlet_id", demo::kMainOutletId);
    // Stamping activity now puts the start of the idle window at the moment of sign-in.
    Preferences::setInt("session_last_active_at", SessionClock::nowMs());
    runTask(ApiService::instance().initWithSlug(demo::kOwnerSlug));
    // Setup traffic is cleared, so every count in a test starts at zero.
    server.clearRecorded();
  }

  void moveClock(qint64 byMs) {
    // The offset is measured from real time and is not added to the last one: moveClock(30 s)
    // followed by moveClock(61 s) leaves the clock 61 s ahead.
    const qint64 offset = byMs;
    SessionClock::setForTesting([offset] { return QDateTime::currentMSecsSinceEpoch() + offset; });
  }

  int refreshes() const { return server.count("POST", "/auth/refresh"); }
  int pings() const { return server.count("GET", "/ping"); }
  std::vector<std::string> pingBearers() const {
    std::vector<std::string> out;
    for (const auto& r : server.requestsTo("GET", "/ping")) out.push_back(r.header("Authorization"));
    return out;
  }
  QString access() const { return SessionTokens::instance().accessToken(); }

  devserver::DevServer server;
  std::shared_ptr<MemoryTokenStore> store = std::make_shared<MemoryTokenStore>();
  QString oldAccess, oldRefresh;
  int navigations = 0;
  bool keysGoneAtNavigation = false;
  int failuresSeen = 0;
  int failuresAtNavigation = -1;
};

class ConcurrentRefreshTest : public TokenRefreshTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConcurrentRefreshTest, OneRefreshForEveryRequestThatFindsTheTokenExpiring) {
  const int n = GetParam();
  signIn(60);  // valid on the server, but within the client's two-minute margin
  const auto results = sendTogether(n);
  // n requests that all find the token expiring cause one refresh, and each then sends with the
  // new token.
  EXPECT_EQ(refreshes(), 1);
  int succeeded = 0;
  for (const auto& r : results) succeeded += r.ok ? 1 : 0;
  EXPECT_EQ(succeeded, n);
  EXPECT_NE(access(), oldAccess);
  EXPECT_NE(SessionTokens::instance().refreshToken(), oldRefresh) << "the stand-in rotates refresh tokens";
  // The stored token must match the one held in memory, so a restart would pick up the refreshed
  // session.
  EXPECT_EQ(store->peek("access_token"), access());
  const auto bearers = pingBearers();
  ASSERT_EQ(int(bearers.size()), n);
  for (const auto& b : bearers) EXPECT_EQ(b, "Bearer " + access().toStdString());
  // The next expiry starts a new refresh rather than reusing the old outcome.
  signIn(60);
  sendTogether(2);
  EXPECT_EQ(refreshes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Requests, ConcurrentRefreshTest, ::testing::Values(3, 10));

// The stress case, with its figures printed for the record. Each pass starts
// on a newly built shared client, as after a sign-in, so both kinds open
// their connections alike; three alternating rounds even out the machine.
TEST_F(TokenRefreshTest, FiftyConcurrentRequestsStress) {
  constexpr int n = 50;
  constexpr int rounds = 3;
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    signIn(3600);
    QElapsedTimer fresh;
    fresh.start();
    const auto freshResults = sendTogether(n);
    // The floor of 1 ms keeps the ratio below from dividing by zero on a very fast round.
    const qint64 freshMs = std::max<qint64>(fresh.elapsed(), 1);
    for (const auto& r : freshResults) ASSERT_TRUE(r.ok);
    ASSERT_EQ(refreshes(), 0);

    signIn(60);
    QElapsedTimer expiring;
    expiring.start();
    const auto results = sendTogether(n);
    const qint64 expiringMs = std::max<qint64>(expiring.elapsed(), 1);
    int succeeded = 0;
    for (const auto& r : results) succeeded += r.ok ? 1 : 0;
    const int lost = n - succeeded;
    int withNewToken = 0;
    for (const auto& b : pingBearers()) withNewToken += b == "Bearer " + access().toStdString() ? 1 : 0;
    // The ratio compares the expiring pass with the fresh one: 120 ms against 60 ms gives 2.0. It
    // is printed only, and no bound is asserted on it.
    const double ratio = double(expiringMs) / double(freshMs);
    ratios.push_back(ratio);
    std::cout << "[stress] round=" << round << " requests=" << n << " refreshes=" << refreshes()
              << " succeeded=" << succeeded << " lost=" << lost << " sent_with_new_token=" << withNewToken
              << " expiring_ms=" << expiringMs << " fresh_ms=" << freshMs << " ratio=" << ratio << std::endl;
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(succeeded, n);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(withNewToken, n);
  }
  std::sort(ratios.begin(), ratios.end());
  // With three sorted rounds, index 1 is the median.
  std::cout << "[stress] median ratio=" << ratios[rounds / 2] << std::endl;
}

// Statuses 401, 419 and 440 count as expired on their own. Other statuses count only when the
// message, error or errors text speaks of an expired token, in any letter case. A 403, an
// unrelated 500 and a 401 from sign-in are passed on untouched.
TEST_F(TokenRefreshTest, ExpiredTokenAnswers) {
  struct Case {
    const char* name;
    const char* path;
    QByteArray method;
    int status;
    devserver::Json body;
    bool retried;
  } cases[] = {
      {"401", "/ping", "GET", 401, {{"message", "Unauthenticated."}}, true},
      {"419", "/ping", "GET", 419, {{"message", "Page expired"}}, true},
      {"440", "/ping", "GET", 440, {{"message", "Login time-out"}}, true},
      {"400 jwt expired in capitals", "/ping", "GET", 400, {{"message", "JWT Expired"}}, true},
      {"500 token is expired under error", "/ping", "GET", 500, {{"error", "Token is expired"}}, true},
      {"422 signature has expired under errors",
       "/ping",
       "GET",
       422,
       {{"errors", {{"token", {"Signature has expired"}}}}},
       true},
      {"403 passes through untouched", "/ping", "GET", 403, {{"message", "Forbidden"}}, false},
      {"500 other error passes through", "/ping", "GET", 500, {{"message", "Database down"}}, false},
      {"401 from sign-in passes through", "/auth/login", "POST", 401, {{"message", "Unauthenticated."}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearFaults();
    signIn(3600);
    // One scripted fault means the retry reaches the real /ping route and succeeds.
    server.script(c.method.toStdString(), c.path, devserver::Fault::reply(c.status, c.body), 1);
    const auto results = sendTogether(1, c.path, c.method);
    const int sent = server.count(c.method.toStdString(), c.path);
    if (c.retried) {
      EXPECT_EQ(refreshes(), 1);
      EXPECT_EQ(sent, 2);
      EXPECT_TRUE(results[0].ok) << results[0].status;
      const auto all = server.requestsTo(c.method.toStdString(), c.path);
      ASSERT_EQ(all.size(), 2u);
      // The first send carries the old bearer and the retry the refreshed one, which shows that
      // the retry waited for the refresh.
      EXPECT_EQ(all[0].header("Authorization"), "Bearer " + oldAccess.toStdString());
      EXPECT_EQ(all[1].header("Authorization"), "Bearer " + access().toStdString());
      EXPECT_NE(access(), oldAccess);
    } else {
      EXPECT_EQ(refreshes(), 0);
      EXPECT_EQ(sent, 1);
      EXPECT_FALSE(results[0].ok);
      EXPECT_EQ(results[0].status, c.status);
      EXPECT_EQ(access(), oldAccess);
    }
  }
}

TEST_F(TokenRefreshTest, ASecondExpiredAnswerIsNotRetriedAgain) {
  signIn(3600);
  // Two faults make the retry fail as well; the client refreshes once and then hands the second
  // 401 back unchanged.
  server.script("GET", "/ping", devserver::Fault::reply(401, {{"message", "Token is expired"}}), 2);
  const auto results = sendTogether(1);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(pings(), 2);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].status, 401);
  EXPECT_EQ(results[0].message, QString("Token is expired"));
  // signIn stamped activity just now, so the session stays inside the idle window and no sign-out
  // follows.
  EXPECT_EQ(navigations, 0) << "inside the idle window the user stays signed in";
  EXPECT_FALSE(access().isEmpty());
}

// A refresh answer is accepted only when its data field is an object with a non-empty
// access_token; a missing or null refresh_token keeps the old one. Any other answer, a refusal or
// a dropped connection leaves both tokens as they were.
TEST_F(TokenRefreshTest, RefreshReplyRules) {
  struct Case {
    const char* name;
    devserver::Fault reply;
    bool refreshed;
    const char* access;   // expected stored access token ("" = unchanged)
    const char* refresh;  // expected stored refresh token ("" = unchanged)
  } cases[] = {
      {"new pair", devserver::Fault::reply(200, {{"data", {{"access_token", "a2"}, {"refresh_token", "r2"}}}}), true,
       "a2", "r2"},
      {"no refresh token keeps the old one", devserver::Fault::reply(200, {{"data", {{"access_token", "a2"}}}}), true,
       "a2", ""},
      {"null refresh token keeps the old one",
       devserver::Fault::reply(200, {{"data", {{"access_token", "a2"}, {"refresh_token", nullptr}}}}), true, "a2", ""},
      {"empty access token fails",
       devserver::Fault::reply(200, {{"data", {{"access_token", ""}, {"refresh_token", "r2"}}}}), false, "", ""},
      {"no access token fails", devserver::Fault::reply(200, {{"data", {{"refresh_token", "r2"}}}}), false, "", ""},
      {"data not an object", devserver::Fault::reply(200, {{"data", "a2"}}), false, "", ""},
      {"no data", devserver::Fault::reply(200, {{"access_token", "a2"}}), false, "", ""},
      {"body not JSON", devserver::Fault::raw(200, "<html>ok</html>", "text/html"), false, "", ""},
      {"server refuses", devserver::Fault::reply(401, {{"message", "Refresh token revoked"}}), false, "", ""},
      {"connection dropped", devserver::Fault::drop(), false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearFaults();
    signIn(3600);
    server.script("POST", "/auth/refresh", c.reply, 1);
    EXPECT_EQ(runTask(ApiService::instance().refreshTokenSafely()), c.refreshed);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(access(), *c.access ? QString(c.access) : oldAccess);
    EXPECT_EQ(SessionTokens::instance().refreshToken(), *c.refresh ? QString(c.refresh) : oldRefresh);
    EXPECT_EQ(store->peek("access_token"), access());
    const auto sent = server.requestsTo("POST", "/auth/refresh");
    ASSERT_EQ(sent.size(), 1u);
    // The refresh body carries only the old refresh token, and the request goes out under the
    // owner's slug.
    EXPECT_EQ(sent[0].json(), (devserver::Json{{"refresh_token", oldRefresh.toStdString()}}));
    EXPECT_EQ(sent[0].slug, demo::kOwnerSlug);
    EXPECT_FALSE(sent[0].hasHeader("Authorization")) << "the refresh client has no interceptors";
  }
}

TEST_F(TokenRefreshTest, RefreshNeedsARefreshTokenAndAnOwnerSlug) {
  signIn(3600);
  // A slug of only spaces counts as missing, and so does an empty refresh token below; in both
  // cases nothing is sent.
  Preferences::setString("owner_slug", "   ");
  EXPECT_FALSE(runTask(ApiService::instance().refreshTokenSafely()));
  Preferences::setString("owner_slug", demo::kOwnerSlug);
  runTask(SessionTokens::instance().updateTokens(oldAccess, ""));
  EXPECT_FALSE(runTask(ApiService::instance().refreshTokenSafely()));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(TokenRefreshTest, AnUnansweredRefreshTimesOut) {
  // Short against the refresh's 5 s, long enough for the request after it.
  ApiConfig::setTimeoutForTesting(std::chrono::milliseconds(1000));
  signIn(60);
  // The refresh answer is held for 5 s, far longer than the configured 1 s timeout.
  server.script("POST", "/auth/refresh", devserver::Fault::delay(std::chrono::seconds(5)), 1);
  QElapsedTimer t;
  t.start();
  const auto results = sendTogether(3);
  EXPECT_LT(t.elapsed(), 3000);
  for (const auto& r : results) {
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.message, QString(kLocal401));
  }
  EXPECT_EQ(pings(), 0);
  // The next request refreshes afresh and goes through.
  const auto next = sendTogether(1);
  EXPECT_TRUE(next[0].ok);
}

// Refresh failures before and after a request, inside (6 days) and outside
// (8 days) the idle window.
TEST_F(TokenRefreshTest, RefreshFailureAndTheIdleWindow) {
  struct Case {
    const char* name;
    qint64 idleMs;
    bool beforeRequest;  // the token looks expiring; otherwise the server answers 401
    bool signedOut;
  } cases[] = {
      {"before a request, 6 days idle", 6 * kDayMs, true, false},
      {"before a request, 8 days idle", 8 * kDayMs, true, true},
      {"after an expired answer, 6 days idle", 6 * kDayMs, false, false},
      {"after an expired answer, 8 days idle", 8 * kDayMs, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearFaults();
    // Clock, token state and hook are reset for each case, so a sign-out guard or clock offset
    // from the last case cannot leak in.
    SessionClock::setForTesting(nullptr);
    ApiService::instance().resetTokenStateForTesting();
    ApiService::instance().setReturnToSignIn([this] {
      ++navigations;
      keysGoneAtNavigation = !Preferences::contains("user_name") && SessionTokens::instance().accessToken().isEmpty();
    });
    navigations = 0;
    keysGoneAtNavigation = false;
    // An hour's token looks expiring once the clock moves days ahead; a
    // month's token does not.
    signIn(c.beforeRequest ? 3600 : 30 * 24 * 3600);
    // With refresh tokens revoked, every refresh in this case fails.
    server.revokeRefreshTokens();
    if (!c.beforeRequest)
      server.script("GET", "/ping", devserver::Fault::reply(401, {{"message", "Unauthenticated."}}), 1);
    // Six days stays inside the idle window and eight falls outside it, so the window's length
    // lies between the two.
    moveClock(c.idleMs);

    const auto results = sendTogether(1);
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].status, 401);
    EXPECT_EQ(refreshes(), 1);
    if (c.beforeRequest) {
      EXPECT_EQ(results[0].message, QString(kLocal401));
      // Before a request, a failed refresh answers locally and sends nothing; after an expired
      // answer, the server's own error is handed back.
      EXPECT_EQ(pings(), 0) << "the request is not sent";
    } else {
      EXPECT_EQ(results[0].message, QString("Unauthenticated.")) << "the server's own error";
      EXPECT_EQ(pings(), 1);
    }
    EXPECT_EQ(navigations, c.signedOut ? 1 : 0);
    if (c.signedOut) {
      // The session keys are cleared before the hook runs, so the sign-in screen never sees a
      // half-cleared session.
      EXPECT_TRUE(keysGoneAtNavigation) << "the keys go before the sign-in screen shows";
      for (const QString& key : AuthService::sessionKeys())
        EXPECT_FALSE(Preferences::contains(key)) << key.toStdString();
      EXPECT_EQ(store->peek("access_token"), std::nullopt);
    } else {
      EXPECT_EQ(access(), oldAccess);
      EXPECT_TRUE(Preferences::contains("user_name"));
    }
  }
}

TEST_F(TokenRefreshTest, ConcurrentFailuresSignOutOnce) {
  signIn(3600);
  server.revokeRefreshTokens();
  moveClock(8 * kDayMs);
  // Ten requests that all fail after eight days idle share one refresh and cause one navigation
  // between them.
  const auto results = sendTogether(10);
  for (const auto& r : results) {
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.message, QString(kLocal401));
  }
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(navigations, 1);
  EXPECT_EQ(pings(), 0);
}

QCoro::Task<> forceTwiceThenAgainLater(ApiService* api, int* navigationsAfterTwo, const int* navigations) {
  co_await api->forceLogout();
  // The second call comes at once, inside the guard, so it must not navigate again.
  co_await api->forceLogout();
  *navigationsAfterTwo = *navigations;
  // 2.6 s clears the two-second guard with room to spare.
  co_await QCoro::sleepFor(std::chrono::milliseconds(2600));  // clear of the coarse timers' 5% slack
  co_await api->forceLogout();
}

TEST_F(TokenRefreshTest, TwoForcedSignOutsWithinTwoSecondsNavigateOnce) {
  signIn(3600);
  int afterTwo = -1;
  runTask(forceTwiceThenAgainLater(&ApiService::instance(), &afterTwo, &navigations));
  EXPECT_EQ(afterTwo, 1);
  EXPECT_EQ(navigations, 2) << "the guard is released after two seconds";
}

TEST_F(TokenRefreshTest, ForcedSignOutWithoutAHookOnlyClearsTheSession) {
  signIn(3600);
  // With no hook set, a forced sign-out still clears preferences and tokens.
  ApiService::instance().setReturnToSignIn(nullptr);
  runTask(ApiService::instance().forceLogout());
  EXPECT_FALSE(Preferences::contains("user_name"));
  EXPECT_EQ(access(), QString());
  EXPECT_EQ(navigations, 0);
}

// hasValidSession sends nothing without a token, refuses after eight days idle without refreshing,
// refreshes an expiring token, and reports false when the refresh is refused. It never signs out
// or clears anything.
TEST_F(TokenRefreshTest, HasValidSession) {
  struct Case {
    const char* name;
    bool token;
    long long lifetime;
    qint64 idleMs;
    bool revoke;
    bool valid;
    int refreshes;
  } cases[] = {
      {"no token", false, 3600, 0, false, false, 0},
      {"fresh token", true, 3600, 0, false, true, 0},
      {"idle for 8 days", true, 30 * 24 * 3600, 8 * kDayMs, false, false, 0},
      {"expiring token refreshed", true, 60, 0, false, true, 1},
      {"expiring token, refresh refused", true, 60, 0, true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionClock::setForTesting(nullptr);
    // Each case starts from empty preferences and tokens.
    Preferences::clearForTesting();
    runTask(SessionTokens::instance().clear());
    if (c.token) signIn(c.lifetime);
    // Clearing after signIn means refreshes() counts only what the check itself sent.
    server.clearRecorded();
    if (c.revoke) server.revokeRefreshTokens();
    if (c.idleMs) moveClock(c.idleMs);
    const qint64 before = SessionClock::nowMs();
    EXPECT_EQ(runTask(ApiService::instance().hasValidSession()), c.valid);
    EXPECT_EQ(refreshes(), c.refreshes);
    if (!c.token) {
      EXPECT_TRUE(server.requests().empty()) << "no token, no request";
    }
    if (c.valid) {
      // Marked active: a stamp less than a minute old counts as fresh.
      EXPECT_GE(Preferences::getInt("session_last_active_at").value_or(0), before - 60 * 1000) << "marked active";
    }
    EXPECT_EQ(navigations, 0) << "the session check never signs out";
    if (c.token) {
      EXPECT_TRUE(Preferences::contains("user_name")) << "nor clears anything";
    }
  }
}

QCoro::Task<> signOutDuring(QCoro::Task<Outcome> request, Outcome* out) {
  // The 150 ms pause lets the request get under way before sign-out.
  co_await QCoro::sleepFor(std::chrono::milliseconds(150));
  co_await AuthService().logout();
  *out = co_await std::move(request);
}

// Answers that arrive after sign-out write nothing into the signed-out store.
TEST_F(TokenRefreshTest, LateAnswersAfterSignOutWriteNothing) {
  signIn(60);
  server.script("POST", "/auth/refresh", devserver::Fault::applyThenStall(std::chrono::milliseconds(600)), 1);
  Outcome late;
  runTask(signOutDuring(sendOne(ApiService::instance().client(), "GET", "/ping"), &late));
  EXPECT_EQ(refreshes(), 1);
  EXPECT_FALSE(late.ok);
  // The late refresh answer wrote nothing, so the store stays empty.
  EXPECT_EQ(access(), QString());
  EXPECT_EQ(store->peek("access_token"), std::nullopt);
  EXPECT_EQ(store->peek("refresh_token"), std::nullopt);

  signIn(3600);
  // In the second half the ping answer itself arrives late; it is dropped and it does not stamp
  // activity.
  server.script("GET", "/ping", devserver::Fault::delay(std::chrono::milliseconds(600)), 1);
  runTask(signOutDuring(sendOne(ApiService::instance().client(), "GET", "/ping"), &late));
  EXPECT_FALSE(late.ok) << "an answer of an ended session is dropped, not handed over";
  EXPECT_FALSE(Preferences::contains("session_last_active_at")) << "a late answer does not reopen the window";
}

TEST_F(TokenRefreshTest, ALateAnswerDoesNotMarkTheNextUsersSession) {
  signIn(3600);
  server.script("GET", "/ping", devserver::Fault::delay(std::chrono::milliseconds(600)), 1);
  auto pending = sendOne(ApiService::instance().client(), "GET", "/ping");
  // Another user signs in while the first user's request is on its way.
  runTask(QCoro::sleepFor(std::chrono::milliseconds(150)));
  // The new user's stamp is taken a day back, so a late write by the first user's request, taken
  // at real time, would differ from it and be caught.
  moveClock(-kDayMs);
  const auto pair = server.issueTokens(demo::kCashierUserId, demo::kOwnerSlug);
  runTask(SessionTokens::instance().replaceSession(QString::fromStdString(pair.accessToken),
                                                   QString::fromStdString(pair.refreshToken)));
  const qint64 signedInAt = SessionClock::nowMs();
  Preferences::setInt("session_last_active_at", signedInAt);
  moveClock(0);
  EXPECT_FALSE(runTask(std::move(pending)).ok);
  EXPECT_EQ(Preferences::getInt("session_last_active_at"), signedInAt);
}

// Every answer used to rewrite the stamp (a preferences write each); the idle
// window is days long, so once a minute is enough.
TEST_F(TokenRefreshTest, TheActivityStampIsWrittenAtMostOnceAMinute) {
  signIn(3600);
  const qint64 stamped = Preferences::getInt("session_last_active_at").value_or(0);
  // Thirty seconds after the sign-in stamp the answer leaves the stamp as it was; at 61 s,
  // measured from real time, it is written.
  moveClock(30 * 1000);
  EXPECT_TRUE(runTask(sendOne(ApiService::instance().client(), "GET", "/ping")).ok);
  EXPECT_EQ(Preferences::getInt("session_last_active_at"), stamped) << "half a minute later: kept";
  moveClock(61 * 1000);
  const qint64 before = SessionClock::nowMs();
  EXPECT_TRUE(runTask(sendOne(ApiService::instance().client(), "GET", "/ping")).ok);
  EXPECT_GE(Preferences::getInt("session_last_active_at").value_or(0), before) << "a minute later: written";
}

}  // namespace

// Against a server that keeps only the newest access token valid, the 401s
// that arrive after the refresh finished belong to requests sent with the
// replaced token: they are sent again with the stored one, and nothing is
// refreshed a second time.
TEST_F(TokenRefreshTest, AnswersToAReplacedTokenResendWithTheStoredOneWithoutRefreshing) {
  constexpr int n = 50;
  signIn(3600);
  server.keepOnlyNewestAccessToken(true);
  // Every request but the first is held until the refresh that the first one
  // starts has long finished; by then its token is revoked.
  server.script("GET", "/ping", devserver::Fault::delay(std::chrono::milliseconds(400)), n - 1);
  server.script("GET", "/ping", devserver::Fault::reply(401, {{"message", "Unauthenticated."}}), 1);
  const auto results = sendTogether(n);
  int succeeded = 0;
  for (const auto& r : results) succeeded += r.ok ? 1 : 0;
  // The late 401s are sent again with the stored token, and none of them starts a second refresh.
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(succeeded, n);
  EXPECT_NE(access(), oldAccess);
}
