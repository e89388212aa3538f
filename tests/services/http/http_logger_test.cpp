/*
 * Checks that the HTTP logger masks secrets in what it writes to the Qt message log, and that
 * large or absent bodies are summarised. The first test runs a login and a failing outlet switch
 * against a loopback server, with loggers on both sides of an interceptor that adds a bearer, and
 * collects every message line. The second test calls the static body formatter directly.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "services/http/http_client.h"
#include "services/http/http_logger.h"
#include "support/log_categories_on.h"
#include "support/loopback_server.h"
#include "support/run_task.h"

using kaveron::test::LoopbackServer;
using kaveron::test::runTask;

namespace {

// capture() appends here only while this is non-null, so messages outside the test's window are
// dropped.
QStringList* captured = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (captured) captured->append(text);
}

// Adds a bearer after the logger ran, as the auth hook does.
class BearerHook : public HttpInterceptor {
 public:
  // Only interceptors added after this one see the header it sets on its copy.
  QCoro::Task<HttpRequest> onRequest(HttpRequest request) override {
    request.setHeader("Authorization", "Bearer eyJ-access-SECRET-1");
    co_return request;
  }
};

// Each marker sits in a request body, a response body or a header. The final loop fails on any
// marker that reaches the log, and the email check shows the log is not simply empty.
TEST(HttpLoggerTest, SignInAndOutletSwitchLeaveNoSecretOnTheConsole) {
  LoopbackServer server;
  server.server().Post("/api/v1/auth/login", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        R"({"data":{"access_token":"eyJ-access-SECRET-1","refresh_token":"refresh-SECRET-2","user":{"name":"Sari"}}})",
        "application/json");
  });
  // The 422 makes post throw, but the error body, with its nested token, must still be logged
  // masked.
  server.server().Post("/api/v1/auth/switch-outlet", [](const httplib::Request&, httplib::Response& res) {
    res.status = 422;
    res.set_content(R"({"message":"nope","data":{"tokens":[{"access_token":"eyJ-access-SECRET-3"}]}})",
                    "application/json");
  });
  server.start();

  HttpClientOptions o;
  o.baseUrl = QString::fromStdString(server.url()) + "/api/v1";
  o.headers = {{"Content-Type", "application/json"}};
  auto client = HttpClient::create(o);
  // This logger is added before the hook, so it sees the request before the bearer exists.
  client->addInterceptor(std::make_shared<HttpLogger>(o.baseUrl, o.headers));
  client->addInterceptor(std::make_shared<BearerHook>());
  // The third argument prefixes its lines. Because it runs after the hook, it must mask the
  // Authorization header.
  auto trailing = std::make_shared<HttpLogger>(o.baseUrl, o.headers, "[LATE]");
  client->addInterceptor(trailing);  // sees the bearer: must mask it

  const kaveron::test::LogCategoriesOn logging{"kaveron.*"};
  QStringList lines;
  captured = &lines;
  // The handler is active only around the two calls and is restored after them.
  auto previous = qInstallMessageHandler(capture);
  runTask(client->post(
      "/auth/login",
      Json{{"email", "sari@kopi.id"}, {"password", "PASSWORD-SECRET-0"}, {"admin_password", "PASSWORD-SECRET-4"}}));
  // The failure is expected and swallowed, because only the log content is checked.
  try {
    runTask(client->post("/auth/switch-outlet", Json{{"outlet_id", 2}}));
  } catch (const HttpError&) {
  }
  qInstallMessageHandler(previous);
  captured = nullptr;

  const QString all = lines.join('\n');
  EXPECT_TRUE(all.contains("sari@kopi.id")) << "the log still shows what is not secret";
  EXPECT_TRUE(all.contains("Authorization: ***"));
  for (const char* secret : {"SECRET-0", "SECRET-1", "SECRET-2", "SECRET-3", "SECRET-4"}) {
    EXPECT_FALSE(all.contains(secret)) << secret << " leaked:\n" << all.toStdString();
  }
}

TEST(HttpLoggerTest, LargeBodiesAreSummarised) {
  Json big = Json::array();
  for (int i = 0; i < 1000; ++i) big.push_back(i);
  EXPECT_EQ(HttpLogger::bodyText(big), "<JSON list with 1000 entries>");
  EXPECT_EQ(HttpLogger::bodyText(std::nullopt), "<empty>");
  // The second argument is the received size, and it takes precedence over the small parsed JSON.
  EXPECT_EQ(HttpLogger::bodyText(Json{{"data", "x"}}, 70000), "<70000 bytes>") << "sized by what arrived";
}

}  // namespace
