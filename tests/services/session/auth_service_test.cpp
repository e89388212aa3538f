/*
 * Tests the authentication service in two halves. The first half asks the service questions about
 * a stored session (menu visibility, modules, kitchen scope and decoding of stored lists) using
 * only preferences set by each case. The second half runs sign-in, outlet switch, owner
 * registration, registration status and sign-out against a loopback HTTP server. Its handlers
 * record every request's target, body and bearer under a mutex and answer with one scripted body
 * and status. A picture of all thirteen session keys lets each case compare everything written
 * against a known prior session. The last test races a slow token store against a sign-out to
 * check that a half-finished save is abandoned.
 */
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QFile>

#include <map>
#include <mutex>

#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/http/http_error.h"
#include "services/session/auth_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_clock.h"
#include "services/session/session_epoch.h"
#include "services/session/session_tokens.h"
#include "support/log_categories_on.h"
#include "support/loopback_server.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/test_jwt.h"

using kaveron::test::jwtExpiringAt;
using kaveron::test::LoopbackServer;
using kaveron::test::runTask;

namespace {

// A fixed instant in milliseconds. SessionClock is pinned to it, so the "session_last_active_at"
// value written on success is predictable, and jwtExpiringAt(kNowMs / 1000 + 3600) makes tokens
// that expire one hour after it.
constexpr qint64 kNowMs = 1'800'000'000'000;

// Each pair goes through Preferences::setString in order, so a repeated key ends with its last
// value.
void setStrings(std::initializer_list<std::pair<const char*, const char*>> values) {
  for (const auto& [k, v] : values) Preferences::setString(k, v);
}

// ---- The stored-session questions -------------------------------------------

class SessionQuestionsTest : public ::testing::Test {
 protected:
  // Every question test starts from empty preferences, so a key left by another test cannot change
  // an answer.
  void SetUp() override { Preferences::clearForTesting(); }
  AuthService auth;
};

// The table shows the rule. Visibility is granted by an empty key list, a stored value that is
// absent, empty or not a list, or the exact role "super_admin". Otherwise at least one key must
// equal a stored permission exactly, case included. For example, keys {"sales", "pos"} against
// ["pos"] are visible, while {"Pos"} is not.
TEST_F(SessionQuestionsTest, CanSeeMenu) {
  struct Case {
    const char* name;
    QStringList keys;
    const char* role;
    std::optional<const char*> stored;  // JSON text of "session_permissions"
    bool visible;
  } cases[] = {
      {"an entry that names no key", {}, "cashier", R"(["pos"])", true},
      {"key not among the stored ones", {"sales"}, "cashier", R"(["pos"])", false},
      {"one of several keys matches", {"sales", "pos"}, "cashier", R"(["pos"])", true},
      {"match is exact", {"Pos"}, "cashier", R"(["pos"])", false},
      {"stored list empty", {"sales"}, "cashier", "[]", true},
      {"nothing stored", {"sales"}, "cashier", std::nullopt, true},
      {"stored text not a list", {"sales"}, "cashier", R"({"pos":true})", true},
      {"super_admin sees everything", {"sales"}, "super_admin", R"(["pos"])", true},
      {"role match is exact", {"sales"}, "Super_Admin", R"(["pos"])", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::setString("user_role", c.role);
    // Preferences persist across loop iterations, so each case writes or removes the key
    // explicitly instead of inheriting the previous row's value.
    if (c.stored) Preferences::setString("session_permissions", *c.stored);
    else Preferences::remove("session_permissions");
    EXPECT_EQ(auth.canSeeMenu(c.keys), c.visible);
  }
}

// updatePermissions stores the list as compact JSON text. An empty list is stored as "[]", which
// counts as no restriction, so "sales" becomes visible again after having been hidden.
TEST_F(SessionQuestionsTest, UpdatedEmptyPermissionsCountAsNone) {
  auth.updatePermissions({"pos", "finance"});
  EXPECT_EQ(Preferences::getString("session_permissions"), QString(R"(["pos","finance"])"));
  EXPECT_FALSE(auth.canSeeMenu({"sales"}));
  auth.updatePermissions({});
  EXPECT_EQ(Preferences::getString("session_permissions"), QString("[]"));
  EXPECT_TRUE(auth.canSeeMenu({"sales"}));
}

// Module names match exactly and case-sensitively, and the empty name matches nothing.
TEST_F(SessionQuestionsTest, HasModule) {
  Preferences::setString("session_modules", R"(["kitchen","loyalty"])");
  struct Case {
    const char* name;
    bool expected;
  } cases[] = {{"kitchen", true}, {"loyalty", true}, {"Kitchen", false}, {"laundry", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(auth.hasModule(c.name), c.expected);
  }
}

// Per the table, kitchen scope holds when the modules contain exactly "kitchen". It also holds
// when the business type is "product" and the product type, ignoring case and surrounding blanks,
// is one of the listed food-and-beverage spellings. "F & B" is accepted, but "food & beverage"
// with padded ampersand is not.
TEST_F(SessionQuestionsTest, HasKitchenScope) {
  struct Case {
    const char* name;
    const char* modules;
    const char* businessType;
    const char* productType;
    bool kitchen;
  } cases[] = {
      {"kitchen module alone", R"(["kitchen"])", "laundry", "", true},
      {"product and fnb", "[]", "product", "fnb", true},
      {"capitals and blanks on both", "[]", "  PRODUCT ", "  F&B  ", true},
      {"spelled with blanks around the ampersand", "[]", "product", "F & B", true},
      {"f_n_b", "[]", "product", "f_n_b", true},
      {"food and beverage", "[]", "product", "Food and Beverage", true},
      {"food&beverage", "[]", "product", "food&beverage", true},
      {"food-beverage", "[]", "product", "food-beverage", true},
      {"food_beverage", "[]", "product", "food_beverage", true},
      {"words joined by a blank-padded ampersand", "[]", "product", "food & beverage", false},
      {"other product type", "[]", "product", "retail", false},
      {"other business type", "[]", "service", "fnb", false},
      {"module name is case-sensitive", R"(["Kitchen"])", "service", "fnb", false},
      {"nothing stored", "", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three keys are written in every case, even as empty text, so nothing leaks from the
    // previous row.
    Preferences::setString("session_modules", c.modules);
    Preferences::setString("session_business_type", c.businessType);
    Preferences::setString("session_product_type", c.productType);
    EXPECT_EQ(auth.hasKitchenScope(), c.kitchen);
  }
}

// Only a JSON array yields entries, and each element comes out in its text form (5 becomes "5",
// null becomes "null"). Absent, empty, object, plain-text and broken JSON input all give an empty
// list.
TEST_F(SessionQuestionsTest, DecodeStringList) {
  struct Case {
    const char* name;
    std::optional<QString> text;
    QStringList expected;
  } cases[] = {
      {"absent", std::nullopt, {}},
      {"empty", QString(""), {}},
      {"list of texts", QString(R"(["a","b"])"), {"a", "b"}},
      {"mixed elements in text form", QString(R"(["a",5,true,null])"), {"a", "5", "true", "null"}},
      {"an object", QString(R"({"a":1})"), {}},
      {"a plain text", QString("pos"), {}},
      {"broken JSON", QString(R"(["a",)"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AuthService::decodeStringListForTesting(c.text), c.expected);
  }
}

// ---- Sign-in, outlet switch, sign-out against a loopback server --------------

class AuthServiceTest : public ::testing::Test {
 protected:
  // Clears preferences, installs an in-memory token store and pins the clock. It then routes the
  // four endpoints to one recording handler, and only after that starts the server and points the
  // API config at its "/api/v1" base.
  void SetUp() override {
    Preferences::clearForTesting();
    SessionTokens::instance().useStore(store);
    SessionClock::setForTesting([] { return kNowMs; });
    auto& s = server.server();
    // Every route calls answer(), so whichever endpoint is hit gets the single body and status
    // last set by reply() or replyRaw().
    s.Post("/api/v1/auth/login", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    // The owner slug is a regex group, so a switch under any slug reaches the handler; tests read
    // the recorded target to see which slug was used.
    s.Post(R"(/api/v1/owner/([^/]+)/auth/switch-outlet)",
           [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    s.Post("/api/v1/owner-registration/register",
           [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    s.Get("/api/v1/owner-registration/status",
          [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    server.start();
    base = QString::fromStdString(server.url()) + "/api/v1";
    ApiConfig::setBaseUrlForTesting(base);
  }
  // Unpinning the clock with nullptr lets later tests see real time again.
  void TearDown() override {
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
    SessionClock::setForTesting(nullptr);
  }

  // Runs on the server's own thread, hence the lock; the test body reads seen under the same
  // mutex. The recorded target includes any query string, and the authorization is empty when the
  // header is absent.
  void answer(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    seen.push_back({req.method + " " + req.target, req.body, req.get_header_value("Authorization")});
    res.status = replyStatus;
    res.set_content(replyBody, "application/json");
  }
  // Serializes the JSON once; the status defaults to 200.
  void reply(const Json& body, int status = 200) {
    std::lock_guard lock(mutex);
    replyBody = body.dump();
    replyStatus = status;
  }
  // Sends text unchanged with status 200, so a test can serve a body that is not JSON or is empty.
  void replyRaw(std::string body) {
    std::lock_guard lock(mutex);
    replyBody = std::move(body);
    replyStatus = 200;
  }

  struct Seen {
    std::string target, body, authorization;
  };

  LoopbackServer server;
  QString base;
  std::shared_ptr<MemoryTokenStore> store = std::make_shared<MemoryTokenStore>();
  std::mutex mutex;
  std::vector<Seen> seen;
  // Until a test scripts a reply, every endpoint answers 200 with an empty JSON object.
  std::string replyBody = "{}";
  int replyStatus = 200;
};

// The thirteen keys as one comparable picture ("-" for absent).
std::map<QString, QString> sessionPicture() {
  std::map<QString, QString> out;
  for (const QString& key : AuthService::sessionKeys()) {
    if (key == "access_token") {
      out[key] = SessionTokens::instance().accessToken();
    } else if (key == "refresh_token") {
      out[key] = SessionTokens::instance().refreshToken();
    } else if (key == "outlet_id" || key == "session_last_active_at") {
      auto v = Preferences::getInt(key);
      out[key] = v ? QString::number(*v) : "-";
    } else {
      out[key] = Preferences::getString(key).value_or("-");
    }
  }
  return out;
}

// Gives all thirteen session keys a recognisable old value, so a case can show that each one was
// kept or replaced.
void storePriorSession() {
  runTask(SessionTokens::instance().replaceSession("old-access", "old-refresh"));
  setStrings({{"owner_slug", "toko-lama"},
              {"user_name", "Lama"},
              {"user_email", "lama@example.com"},
              {"user_role", "cashier"},
              {"outlet_name", "Outlet Lama"},
              {"session_modules", R"(["laundry"])"},
              {"session_permissions", R"(["pos"])"},
              {"session_business_type", "laundry"},
              {"session_product_type", "service"}});
  Preferences::setInt("outlet_id", 1);
  Preferences::setInt("session_last_active_at", 1000);
}

// Every field is filled. The user's outlet_id is 9, while the switch tests ask for outlet 5, which
// shows which of the two is stored.
Json fullReply(const QString& access) {
  return Json{
      {"data",
       {{"user", {{"id", 3}, {"name", "Sari"}, {"email", "sari@example.com"}, {"role", "admin_outlet"}, {"outlet_id", 9}}},
        {"access_token", JsonRead::toStd(access)},
        {"refresh_token", "new-refresh"},
        {"slug", "kopi-senja"},
        {"modules", {"kitchen", "loyalty"}},
        {"permissions", {"pos", "sales"}},
        {"business_type", "product"},
        {"product_type", "fnb"}}}};
}

// Same shape as fullReply but with empty strings and lists, and with no refresh token and no user
// id or outlet. Given an empty access token, it becomes an unusable reply.
Json sparseReply(const QString& access) {
  return Json{{"data",
               {{"user", {{"name", ""}, {"email", ""}, {"role", ""}}},
                {"access_token", JsonRead::toStd(access)},
                {"slug", ""},
                {"modules", Json::array()},
                {"permissions", Json::array()},
                {"business_type", ""},
                {"product_type", ""}}}};
}

// Each case starts from the prior session and lists only the keys it expects to change. A full
// sign-in writes every key except the outlet name. With empty values, the tokens, user name,
// email, role and last-active time are still written (the refresh token becomes ""), while the
// empty slug, lists and types leave the old values. A switch stores the requested outlet 5 over
// the reply's 9, and stores the outlet name only when it is non-empty.
TEST_F(AuthServiceTest, SessionWriteTable) {
  const QString access = jwtExpiringAt(kNowMs / 1000 + 3600);
  enum class Op { Login, Switch };
  using Picture = std::map<QString, QString>;
  struct Case {
    const char* name;
    Op op;
    Json reply;
    QString outletName;  // for the switch
    Picture changes;     // the keys expected to differ from the prior session
  } cases[] = {
      {"sign-in, full reply: everything but the outlet name",
       Op::Login,
       fullReply(access),
       {},
       {{"access_token", access},
        {"refresh_token", "new-refresh"},
        {"owner_slug", "kopi-senja"},
        {"user_name", "Sari"},
        {"user_email", "sari@example.com"},
        {"user_role", "admin_outlet"},
        {"outlet_id", "9"},
        {"session_modules", R"(["kitchen","loyalty"])"},
        {"session_permissions", R"(["pos","sales"])"},
        {"session_business_type", "product"},
        {"session_product_type", "fnb"},
        {"session_last_active_at", QString::number(kNowMs)}}},
      {"sign-in, empty values: the always-written keys only",
       Op::Login,
       sparseReply(access),
       {},
       {{"access_token", access},
        {"refresh_token", ""},
        {"user_name", ""},
        {"user_email", ""},
        {"user_role", ""},
        {"session_last_active_at", QString::number(kNowMs)}}},
      {"switch, reply names another outlet: the requested one is kept",
       Op::Switch,
       fullReply(access),
       "Outlet Baru",
       {{"access_token", access},
        {"refresh_token", "new-refresh"},
        {"owner_slug", "kopi-senja"},
        {"user_name", "Sari"},
        {"user_email", "sari@example.com"},
        {"user_role", "admin_outlet"},
        {"outlet_id", "5"},
        {"outlet_name", "Outlet Baru"},
        {"session_modules", R"(["kitchen","loyalty"])"},
        {"session_permissions", R"(["pos","sales"])"},
        {"session_business_type", "product"},
        {"session_product_type", "fnb"},
        {"session_last_active_at", QString::number(kNowMs)}}},
      {"switch, empty values and no outlet name",
       Op::Switch,
       sparseReply(access),
       "",
       {{"access_token", access},
        {"refresh_token", ""},
        {"user_name", ""},
        {"user_email", ""},
        {"user_role", ""},
        {"outlet_id", "5"},
        {"session_last_active_at", QString::number(kNowMs)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::clearForTesting();
    storePriorSession();
    // The shared client is pointed at the prior slug before each case, so the switch has an owner
    // path to post to.
    runTask(ApiService::instance().initWithSlug("toko-lama"));
    Picture expected = sessionPicture();
    // The expected picture is the prior picture with this case's changes laid over it.
    for (const auto& [k, v] : c.changes) expected[k] = v;
    reply(c.reply);
    AuthService auth;
    if (c.op == Op::Login) runTask(auth.login("sari@example.com", "pw"));
    else runTask(auth.switchOutlet(5, c.outletName));
    EXPECT_EQ(sessionPicture(), expected);
    // The same token values must also reach the token store, not just SessionTokens' in-memory
    // view.
    EXPECT_EQ(store->peek("access_token"), expected["access_token"]) << "written through to protected storage";
    EXPECT_EQ(store->peek("refresh_token"), expected["refresh_token"]);
  }
}

TEST_F(AuthServiceTest, SignInPointsTheSharedClientAtTheOwnerPath) {
  const QString access = jwtExpiringAt(kNowMs / 1000 + 3600);
  AuthService auth;
  reply(fullReply(access));
  runTask(auth.login("sari@example.com", "pw"));
  EXPECT_EQ(ApiService::instance().client()->baseUrl(), base + "/owner/kopi-senja");
  // An empty slug keeps the stored one but talks to the bare base URL.
  reply(sparseReply(access));
  runTask(auth.login("sari@example.com", "pw"));
  EXPECT_EQ(ApiService::instance().client()->baseUrl(), base);
  EXPECT_EQ(Preferences::getString("owner_slug"), QString("kopi-senja"));
  // The switch went to the owner path with the bearer token.
  runTask(ApiService::instance().initWithSlug("kopi-senja"));
  reply(fullReply(access));
  runTask(auth.switchOutlet(5, "Outlet Baru"));
  // The lock is held for the rest of the test while the recorded requests are read.
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.back().target, "POST /api/v1/owner/kopi-senja/auth/switch-outlet");
  EXPECT_EQ(seen.back().body, R"({"outlet_id":5})");
  EXPECT_EQ(seen.back().authorization, "Bearer " + access.toStdString());
  // The first recorded request is the first sign-in, sent over the sign-in client with no
  // Authorization header.
  EXPECT_EQ(seen.front().authorization, "") << "sign-in carries no bearer";
}

// Failures come in three kinds. A JsonReadError means a missing user or a field of the wrong type.
// An HttpError with the unreadable-answer message means an empty body. A plain std::runtime_error
// with "Invalid response from server" means missing or null data, or an empty access token. The
// more specific handlers come first, because a std::runtime_error handler placed first would take
// any of them that derive from it.
TEST_F(AuthServiceTest, UnusableRepliesWriteNothing) {
  struct Case {
    const char* name;
    bool isSwitch;
    std::string body;
    bool plainInvalid;  // "Invalid response from server"; otherwise a type error
    bool unreadable;    // no JSON at all: the client's own unreadable-answer error
  } cases[] = {
      {"sign-in without data", false, R"({"message":"ok"})", true, false},
      {"sign-in with null data", false, R"({"data":null})", true, false},
      {"sign-in without body", false, "", false, true},
      {"sign-in with an empty access token", false, sparseReply("").dump(), true, false},
      {"sign-in without user", false, R"({"data":{"access_token":"a"}})", false, false},
      {"sign-in with data not an object", false, R"({"data":[1]})", false, false},
      {"sign-in body not an object", false, R"([{"data":{}}])", false, false},
      {"sign-in user outlet as text", false, R"({"data":{"access_token":"a","user":{"outlet_id":"3"}}})", false, false},
      {"switch without data", true, R"({"message":"ok"})", true, false},
      {"switch with an empty access token", true, sparseReply("").dump(), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::clearForTesting();
    storePriorSession();
    runTask(ApiService::instance().initWithSlug("toko-lama"));
    auto before = sessionPicture();
    // The switch's answer itself was a success, which marks the session active.
    if (c.isSwitch) before["session_last_active_at"] = QString::number(kNowMs);
    replyRaw(c.body);
    AuthService auth;
    try {
      if (c.isSwitch) runTask(auth.switchOutlet(5, "Outlet Baru"));
      else runTask(auth.login("a@example.com", "pw"));
      ADD_FAILURE() << "succeeded";
    } catch (const JsonReadError&) {
      EXPECT_FALSE(c.plainInvalid);
    } catch (const HttpError& e) {
      EXPECT_TRUE(c.unreadable) << "HTTP error " << e.what();
      EXPECT_EQ(e.message(), HttpFault::kUnreadableAnswer);
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(c.plainInvalid) << e.what();
      EXPECT_STREQ(e.what(), "Invalid response from server");
    }
    // Whatever the failure, no session key changes beyond the switch's last-active stamp, and the
    // old access token is still in the store.
    EXPECT_EQ(sessionPicture(), before);
    EXPECT_EQ(store->peek("access_token"), QString("old-access"));
  }
}

// The server's status and message reach the caller, and exactly one request is seen.
TEST_F(AuthServiceTest, HttpErrorsTravelUnchanged) {
  reply(Json{{"message", "Email atau password salah"}}, 401);
  AuthService auth;
  try {
    runTask(auth.login("a@example.com", "pw"));
    FAIL() << "succeeded";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 401);
    EXPECT_EQ(e.serverMessage(), QString("Email atau password salah"));
  }
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.size(), 1u) << "a 401 from sign-in is never refreshed or resent";
}

// Sign-in uses its own client at the bare base URL, with 15-second connect and receive timeouts.
TEST_F(AuthServiceTest, SignInClientSettings) {
  AuthService auth;
  const auto& o = auth.authClientForTesting().options();
  EXPECT_EQ(o.baseUrl, base);
  EXPECT_EQ(o.connectTimeout, std::chrono::milliseconds(15000));
  EXPECT_EQ(o.receiveTimeout, std::chrono::milliseconds(15000));
}

// A plain function handler has no context pointer, so captured lines go through this global. It is
// reset to nullptr after the handler is restored, so a late message is dropped rather than written
// to a dead list.
QStringList* capturedLines = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (capturedLines) capturedLines->append(text);
}

// The password's blanks are sent verbatim, while the email in the body is trimmed. The console
// shows the email as typed, but never the password, the access token, the token's middle payload
// segment or the refresh token, even though the switch's client logs bodies.
TEST_F(AuthServiceTest, SignInBodyAndConsoleKeepSecretsOut) {
  const QString access = jwtExpiringAt(kNowMs / 1000 + 3600);
  const QString password = "  Rahasia#123 ";
  Json replyBody = fullReply(access);
  replyBody["data"]["refresh_token"] = "refresh-secret-value";
  reply(replyBody);

  // Enables the "kaveron.*" logging categories for this scope so that debug lines are actually
  // produced for capture.
  const kaveron::test::LogCategoriesOn logging{"kaveron.*"};
  QStringList lines;
  capturedLines = &lines;
  // The previous handler is kept and put back, so this test's capture does not outlive it.
  const auto previous = qInstallMessageHandler(captureMessage);
  AuthService auth;
  runTask(auth.login("  sari@example.com \t", password));
  // The switch goes over the shared client, whose logger prints bodies.
  runTask(auth.switchOutlet(5, "Outlet Baru"));
  qInstallMessageHandler(previous);
  capturedLines = nullptr;

  {
    std::lock_guard lock(mutex);
    ASSERT_GE(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "POST /api/v1/auth/login");
    EXPECT_EQ(seen[0].body, R"({"email":"sari@example.com","password":"  Rahasia#123 "})");
  }
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.contains("[AuthService] Login request: email=  sari@example.com \t"))
      << lines.join("\n").toStdString();
  const QString all = lines.join("\n");
  EXPECT_FALSE(all.contains("Rahasia#123"));
  EXPECT_FALSE(all.contains(access));
  EXPECT_FALSE(all.contains(access.section('.', 1, 1))) << "not even the token's payload";
  EXPECT_FALSE(all.contains("refresh-secret-value"));
}

// After a flush, the INI file under HOME holds the slug but neither token, while the refresh token
// is in the token store.
TEST_F(AuthServiceTest, TokensNeverReachThePreferencesFile) {
  const QString access = jwtExpiringAt(kNowMs / 1000 + 3600);
  Json replyBody = fullReply(access);
  replyBody["data"]["refresh_token"] = "refresh-secret-value";
  reply(replyBody);
  AuthService auth;
  runTask(auth.login("sari@example.com", "pw"));
  Preferences::flush();
  const QString home = qEnvironmentVariable("HOME");
  QFile file(home + "/preferences.ini");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("kopi-senja"));
  EXPECT_FALSE(bytes.contains(access.toUtf8()));
  EXPECT_FALSE(bytes.contains("refresh-secret-value"));
  EXPECT_EQ(store->peek("refresh_token"), QString("refresh-secret-value"));
}

// Sign-out removes all thirteen session keys and both stored tokens, keeps the printer and POS
// settings, and sends no request.
TEST_F(AuthServiceTest, LogoutRemovesExactlyTheSessionKeys) {
  storePriorSession();
  setStrings({{"printer_type", "network"}, {"printer_ip", "192.0.2.10"}, {"receipt_paper_size", "58"}});
  Preferences::setBool("pos_allow_zero_qty", true);
  Preferences::setInt("printer_port", 9100);
  AuthService auth;
  runTask(auth.logout());
  for (const QString& key : AuthService::sessionKeys()) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_FALSE(Preferences::contains(key));
  }
  EXPECT_EQ(AuthService::sessionKeys().size(), 13);
  EXPECT_EQ(SessionTokens::instance().accessToken(), QString());
  EXPECT_EQ(store->peek("access_token"), std::nullopt);
  EXPECT_EQ(store->peek("refresh_token"), std::nullopt);
  EXPECT_EQ(Preferences::getString("printer_type"), QString("network"));
  EXPECT_EQ(Preferences::getString("printer_ip"), QString("192.0.2.10"));
  EXPECT_EQ(Preferences::getString("receipt_paper_size"), QString("58"));
  EXPECT_EQ(Preferences::getBool("pos_allow_zero_qty"), true);
  EXPECT_EQ(Preferences::getInt("printer_port"), 9100);
  std::lock_guard lock(mutex);
  EXPECT_TRUE(seen.empty()) << "sign-out asks the server nothing";
}

// Checks the exact JSON field order, a trimmed address and an untrimmed password; a blank address
// is left out entirely. In the loop, only the empty body gives an HttpError with the
// unreadable-answer message; the other bodies give "Invalid response from server".
TEST_F(AuthServiceTest, OwnerRegistration) {
  reply(Json{{"data", {{"registration_no", "REG-1"}, {"token", "t-1"}, {"status", "pending"}, {"extra", 5}}}});
  AuthService auth;
  const auto result = runTask(auth.registerOwner(QString("  Jl. Mawar 1  "), "owner@example.com", " pw ", "Kopi Senja",
                                                 "Budi", "0812", "kopi-senja"));
  EXPECT_EQ(result.registrationNo, QString("REG-1"));
  EXPECT_EQ(result.token, QString("t-1"));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen.back().target, "POST /api/v1/owner-registration/register");
    EXPECT_EQ(seen.back().body,
              R"({"business_name":"Kopi Senja","slug":"kopi-senja","owner_name":"Budi",)"
              R"("admin_email":"owner@example.com","admin_password":" pw ","phone":"0812","address":"Jl. Mawar 1"})");
  }
  runTask(auth.registerOwner(QString("   "), "o@example.com", "pw", "B", "O", "1", "s"));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen.back().body.find("address"), std::string::npos) << "a blank address is left out";
  }
  // An empty body is no answer of the server's at all.
  for (const char* body : {R"({"data":"x"})", R"({"message":"ok"})", R"([1])", ""}) {
    SCOPED_TRACE(body);
    replyRaw(body);
    try {
      runTask(auth.registerOwner(std::nullopt, "o@example.com", "pw", "B", "O", "1", "s"));
      ADD_FAILURE() << "succeeded";
    } catch (const HttpError& e) {
      // Asserts that this branch is reached only for the empty body.
      EXPECT_EQ(*body, '\0');
      EXPECT_EQ(e.message(), HttpFault::kUnreadableAnswer);
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid response from server");
    }
  }
}

// An upper-case "PENDING" counts as pending, and a blank rejection reason reads as none. The token
// is percent-encoded in the query, so "/" becomes %2F and "&" becomes %26. Null data throws
// std::runtime_error.
TEST_F(AuthServiceTest, RegistrationStatus) {
  reply(Json{{"data", {{"status", "PENDING"}, {"rejection_reason", "  "}, {"whatsapp_contact", "62812"}}}});
  AuthService auth;
  const auto status = runTask(auth.checkRegistrationStatus("t/1&x"));
  EXPECT_TRUE(status.isPending());
  EXPECT_EQ(status.rejectionReason, std::nullopt);
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen.back().target, "GET /api/v1/owner-registration/status?token=t%2F1%26x");
  }
  replyRaw(R"({"data":null})");
  EXPECT_THROW(runTask(auth.checkRegistrationStatus("t")), std::runtime_error);
}

// A keychain that takes its time over every write.
class SlowTokenStore : public MemoryTokenStore {
 public:
  // Sleeps 150 ms before every write, which leaves a sign-out started 20 ms in time to run while
  // the first token write is still pending.
  QCoro::Task<> write(QString key, QString value) override {
    QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(150));
    co_await std::move(pause);
    QCoro::Task<> writing = MemoryTokenStore::write(std::move(key), std::move(value));
    co_await std::move(writing);
  }
};

QCoro::Task<> signOutAfter(std::chrono::milliseconds wait) {
  QCoro::Task<> pause = QCoro::sleepFor(wait);
  co_await std::move(pause);
  AuthService auth;
  QCoro::Task<> leaving = auth.logout();
  co_await std::move(leaving);
}

// QCoro tasks start when created, so the sign-out's 20 ms timer is already running while the save
// runs. The save's exception is captured instead of propagated, so the sign-out task is still
// awaited before this coroutine ends.
QCoro::Task<> saveAndSignOutMeanwhile(AuthResponse reply, std::exception_ptr* failure) {
  QCoro::Task<> signingOut = signOutAfter(std::chrono::milliseconds(20));
  try {
    AuthService auth;
    QCoro::Task<> saving = auth.saveTokens(reply, QStringLiteral("Cabang"));
    co_await std::move(saving);
  } catch (...) {
    *failure = std::current_exception();
  }
  co_await std::move(signingOut);
}

// Signed out while an outlet switch's tokens were being written: the rest of
// that answer is not stored, and the caller hears the session ended.
TEST(SaveTokens, ASignOutWhileTheKeychainWritesEndsTheAnswer) {
  Preferences::clearForTesting();
  auto store = std::make_shared<SlowTokenStore>();
  SessionTokens::instance().useStore(store);
  const AuthResponse reply = AuthResponse::fromJson(
      Json{{"user", {{"name", "Rina"}, {"email", "rina@example.com"}, {"role", "super_admin"}, {"outlet_id", 2}}},
           {"access_token", "a2"},
           {"refresh_token", "r2"},
           {"permissions", {"pos"}}});
  std::exception_ptr failure;
  runTask(saveAndSignOutMeanwhile(reply, &failure));
  // The save must fail with the session-ended error rather than finish.
  EXPECT_TRUE(SessionEpoch::isEnded(failure));
  // Every session key after the first two is absent, and both tokens are gone from memory and from
  // the store.
  for (const QString& key : AuthService::sessionKeys().mid(2))
    EXPECT_FALSE(Preferences::contains(key)) << key.toStdString();
  EXPECT_EQ(SessionTokens::instance().accessToken(), QString());
  EXPECT_EQ(store->peek("access_token"), std::nullopt);
  EXPECT_EQ(store->peek("refresh_token"), std::nullopt);
}

}  // namespace
