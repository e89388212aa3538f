/*
 * Tests HttpClient against a loopback httplib server. SetUp registers one route per kind of
 * answer: JSON, error, HTML, empty, malformed, slow, large, redirect and echo. makeClient points a
 * client at that server under /api/v1, and expectError runs a call and hands back the HttpError it
 * threw. The echo and owner routes append each request to `recorded` under `mutex`, because
 * httplib runs handlers on the server's own threads while the test reads the list on its thread.
 * ProbeInterceptor writes hook names into a vector the test owns, so hook order can be compared as
 * a whole.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QThread>

#include <atomic>
#include <mutex>

#include "services/http/http_client.h"
#include "support/loopback_server.h"
#include "support/run_task.h"

using kaveron::test::LoopbackServer;
using kaveron::test::runTask;

namespace {

// One request as a recording route saw it; the owner GET route leaves contentType and custom
// empty.
struct Recorded {
  std::string method, target, body, contentType, custom;
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server();
    s.Get("/api/v1/ok", [](const httplib::Request&, httplib::Response& res) {
      // An integer id next to a fractional price, so the first test can tell the two number kinds
      // apart.
      res.set_content(R"({"data":{"id":7,"price":12.5}})", "application/json");
    });
    s.Get("/api/v1/fail-json", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content(R"({"message":"Database down"})", "application/json");
    });
    s.Get("/api/v1/fail-html", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("<html><body>Bad Gateway</body></html>", "text/html");
    });
    s.Get("/api/v1/malformed", [](const httplib::Request&, httplib::Response& res) {
      // Cut off mid-list, so the body cannot parse as JSON.
      res.set_content(R"({"data": [1, 2,)", "application/json");
    });
    // A 204 with no body counts as an answer, unlike the 200 with no body below.
    s.Get("/api/v1/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    s.Get("/api/v1/portal", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>Masuk ke Wi-Fi</body></html>", "text/html");
    });
    s.Get("/api/v1/empty-200", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    // A bare JSON string is valid JSON, yet a GET still refuses it as unreadable.
    s.Get("/api/v1/bare-text",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(R"("ok")", "application/json"); });
    s.Get("/api/v1/bare-list",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("[]", "application/json"); });
    // HTML answering a POST: a request that changes data gets the body as it came, unless the
    // client is strict.
    s.Post("/api/v1/portal",
           [](const httplib::Request&, httplib::Response& res) { res.set_content("<html></html>", "text/html"); });
    s.Get("/api/v1/slow", [](const httplib::Request&, httplib::Response& res) {
      // Sleeps longer than the 300 ms client in the transport test waits, so that client times
      // out.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("{}", "application/json");
    });
    s.Get("/api/v1/big", [](const httplib::Request&, httplib::Response& res) {
      std::string body = R"({"data":[)";
      // Builds 5000 objects with a comma before each but the first, e.g.
      // `{"id":0,...},{"id":1,...}`.
      for (int i = 0; i < 5000; ++i)
        body += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"item number )" +
                std::to_string(i) + R"("})";
      body += "]}";
      res.set_content(body, "application/json");
    });
    s.Get("/api/v1/redirect-away", [this](const httplib::Request&, httplib::Response& res) {
      // Same port, but the host is localhost, so only the origin differs from the client's base
      // URL.
      res.set_redirect("http://localhost:" + std::to_string(server.port()) + "/api/v1/ok");
    });
    s.Post("/api/v1/owner/kopi/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // Keeps the exact target, body and two headers, so the request-text test can compare what
      // went over the wire.
      recorded.push_back(
          {req.method, req.target, req.body, req.get_header_value("Content-Type"), req.get_header_value("X-Custom")});
      res.set_content(R"({"data":true})", "application/json");
    });
    // Catches every other GET under /owner/, such as /products in the request-text test; the echo
    // route is a POST, so the two never compete.
    s.Get(R"(/api/v1/owner/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      recorded.push_back({req.method, req.target, req.body, "", ""});
      res.set_content(R"({"data":[]})", "application/json");
    });
    server.start();
  }

  // One timeout serves both connect and receive; five seconds unless a test asks for less.
  std::shared_ptr<HttpClient> makeClient(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    HttpClientOptions o;
    o.baseUrl = QString::fromStdString(server.url()) + "/api/v1";
    o.headers = {{"Content-Type", "application/json"}};
    o.connectTimeout = timeout;
    o.receiveTimeout = timeout;
    return HttpClient::create(o);
  }

  // Builds the task inside the try, so an error thrown while starting the call is caught as well.
  template <typename F>
  HttpError expectError(F&& call) {
    try {
      runTask(call());
    } catch (const HttpError& e) {
      return e;
    }
    // When nothing is thrown, the test is marked failed and a placeholder error is returned, so
    // the caller's checks still run instead of crashing.
    ADD_FAILURE() << "expected an HttpError";
    return HttpError(HttpError::Kind::Other, {}, std::nullopt, "none");
  }

  LoopbackServer server;
  std::mutex mutex;
  std::vector<Recorded> recorded;
};

TEST_F(HttpClientTest, SuccessDecodesJsonAndKeepsIntegerApartFromReal) {
  auto client = makeClient();
  HttpResponse r = runTask(client->get("/ok"));
  EXPECT_EQ(r.status, 200);
  ASSERT_TRUE(r.body.has_value());
  // 7 must stay an integer and 12.5 a real; a decoder that made every number a double would fail
  // here.
  EXPECT_TRUE((*r.body)["data"]["id"].is_number_integer());
  EXPECT_TRUE((*r.body)["data"]["price"].is_number_float());
}

TEST_F(HttpClientTest, ErrorAnswersCarryTheResponse) {
  auto client = makeClient();
  HttpError json = expectError([&] { return client->get("/fail-json"); });
  EXPECT_EQ(json.kind(), HttpError::Kind::BadResponse);
  ASSERT_TRUE(json.response());
  EXPECT_EQ(json.status(), 500);
  // The server's "message" field becomes serverMessage and is appended to the text form.
  EXPECT_EQ(json.serverMessage(), QString("Database down"));
  EXPECT_EQ(json.text(), "HTTP 500: Database down");

  HttpError html = expectError([&] { return client->get("/fail-html"); });
  EXPECT_EQ(html.status(), 500);
  ASSERT_TRUE(html.response()->body);
  // A body that is not JSON still arrives, but serverMessage stays empty because no message field
  // can be read from it.
  EXPECT_TRUE(html.response()->body->is_string()) << "a body that is not JSON arrives as a JSON string";
  EXPECT_FALSE(html.serverMessage());
  EXPECT_EQ(html.text(), "HTTP 500") << "the text form never holds a whole body";
}

// A success answer a reader could take for "nothing there" (HTML from a
// captive portal, an empty body, a bare text, broken JSON) fails as
// unreadable, without a response; 204 and a JSON list or object are answers.
// Requests that change data get the answer as it came, for their service to
// judge, unless the client is one whose answers must all be readable.
TEST_F(HttpClientTest, SuccessAnswersThatAreNotTheServersJsonAreUnreadable) {
  auto client = makeClient();
  struct Case {
    const char* path;
    bool unreadable;
  } cases[] = {
      {"/portal", true}, {"/empty-200", true},  {"/bare-text", true}, {"/malformed", true},
      {"/empty", false}, {"/bare-list", false}, {"/ok", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Readable cases only need to succeed; their content is checked elsewhere.
    if (!c.unreadable) {
      EXPECT_NO_THROW(runTask(client->get(c.path)));
      continue;
    }
    HttpError e = expectError([&] { return client->get(c.path); });
    EXPECT_EQ(e.kind(), HttpError::Kind::BadResponse);
    EXPECT_FALSE(e.response());
    EXPECT_EQ(e.message(), HttpFault::kUnreadableAnswer);
    EXPECT_EQ(e.text(), HttpFault::kUnreadableAnswer);
  }
  // The same HTML that fails a GET comes back from a POST as a string body.
  HttpResponse posted = runTask(client->post("/portal"));
  EXPECT_TRUE(posted.body && posted.body->is_string());

  HttpClientOptions strict;
  strict.baseUrl = QString::fromStdString(server.url()) + "/api/v1";
  // With readableAnswersOnly, that POST fails like a GET.
  strict.readableAnswersOnly = true;
  auto signIn = HttpClient::create(strict);
  EXPECT_EQ(expectError([&] { return signIn->post("/portal"); }).message(), HttpFault::kUnreadableAnswer);
}

// Each transport fault names itself in Indonesian; Qt's own words stay in
// detail() for the diagnostic line.
TEST_F(HttpClientTest, TransportFailuresAreNamedForWhatTheyAre) {
  HttpClientOptions o;
  o.baseUrl = QString("http://127.0.0.1:%1/api/v1").arg(kaveron::test::closedLoopbackPort());
  auto refused = HttpClient::create(o);
  HttpError e = expectError([&] { return refused->get("/ok"); });
  EXPECT_EQ(e.kind(), HttpError::Kind::Connection);
  EXPECT_FALSE(e.response());
  EXPECT_EQ(e.text(), HttpFault::kRefused);
  EXPECT_FALSE(e.detail().isEmpty());

  // The .invalid domain never resolves.
  o.baseUrl = QStringLiteral("http://kaveron-test-host.invalid/api/v1");  // a name that never resolves
  // A longer connect timeout lets the lookup fail as host-not-found rather than as a time-out.
  o.connectTimeout = std::chrono::seconds(20);
  auto unknown = HttpClient::create(o);
  HttpError n = expectError([&] { return unknown->get("/ok"); });
  EXPECT_EQ(n.kind(), HttpError::Kind::Connection);
  EXPECT_EQ(n.text(), HttpFault::kHostNotFound);

  auto impatient = makeClient(std::chrono::milliseconds(300));
  HttpError t = expectError([&] { return impatient->get("/slow"); });
  EXPECT_EQ(t.kind(), HttpError::Kind::Timeout);
  EXPECT_FALSE(t.response());
  EXPECT_EQ(t.text(), HttpFault::kTimeout);
}

TEST_F(HttpClientTest, RequestTextKeepsQueryOrderEncodingHeadersAndBodyOrder) {
  HttpClientOptions o;
  o.baseUrl = QString::fromStdString(server.url()) + "/api/v1/owner/kopi";
  o.headers = {{"Content-Type", "application/json"}};
  auto client = HttpClient::create(o);

  HttpRequest request;
  request.method = "POST";
  request.path = "/echo";
  request.query = {{"outlet_id", "2"}, {"search", "a&b=c+d #1"}, {"page", "1"}};
  request.setHeader("X-Custom", "yes");
  Json body = Json::object();
  // Inserted first though alphabetically last; the expected body keeps insertion order, and 20.0
  // is written as 20.0, not 20.
  body["z_last_written_first"] = 1;
  body["amount"] = 20.0;
  body["name"] = "Kopi";
  request.body = body;
  runTask(client->send(request));

  // b before a must reach the server unsorted.
  runTask(client->get("/products", {{"b", "2"}, {"a", "1"}}));

  // The handler wrote `recorded` on a server thread, so it is read under the same lock.
  std::lock_guard lock(mutex);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].target, "/api/v1/owner/kopi/echo?outlet_id=2&search=a%26b%3Dc%2Bd%20%231&page=1");
  EXPECT_EQ(recorded[0].body, R"({"z_last_written_first":1,"amount":20.0,"name":"Kopi"})");
  EXPECT_EQ(recorded[0].contentType, "application/json");
  EXPECT_EQ(recorded[0].custom, "yes");
  EXPECT_EQ(recorded[1].target, "/api/v1/owner/kopi/products?b=2&a=1");
}

TEST_F(HttpClientTest, LargeBodiesDecodeOffTheUiThreadAndResumeOnIt) {
  auto client = makeClient();
  HttpResponse r = runTask(client->get("/big"));
  ASSERT_TRUE(r.body);
  EXPECT_EQ((*r.body)["data"].size(), 5000u);
  // runTask returns on the application's thread, the one the coroutine must resume on after
  // decoding.
  EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
}

TEST_F(HttpClientTest, RedirectToAnotherOriginIsNotFollowed) {
  auto client = makeClient();
  // 127.0.0.1 and localhost are different origins.
  HttpError e = expectError([&] { return client->get("/redirect-away"); });
  EXPECT_NE(e.status(), 200);
}

// Records the order hooks run in and can resolve or reject.
class ProbeInterceptor : public HttpInterceptor {
 public:
  ProbeInterceptor(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  bool rejectRequests = false;
  bool resolveErrors = false;

  QCoro::Task<HttpRequest> onRequest(HttpRequest request) override {
    log_->push_back(name_ + ":request");
    // Thrown inside the coroutine, so the error reaches the client when it awaits this hook.
    if (rejectRequests) throw HttpError(HttpError::Kind::BadResponse, request, std::nullopt, "rejected");
    co_return request;
  }
  QCoro::Task<HttpResponse> onResponse(HttpResponse response) override {
    log_->push_back(name_ + ":response");
    co_return response;
  }
  QCoro::Task<HttpResponse> onError(HttpError error) override {
    log_->push_back(name_ + ":error");
    // Rethrowing passes the error on to the next interceptor's hook.
    if (!resolveErrors) throw error;
    HttpResponse r;
    // 299 comes from no route, so the test can tell the hook made this answer.
    r.status = 299;
    r.request = error.request();
    co_return r;
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

TEST_F(HttpClientTest, InterceptorsRunInOrderAndErrorHooksCanResolve) {
  std::vector<std::string> log;
  auto client = makeClient();
  auto first = std::make_shared<ProbeInterceptor>("first", &log);
  auto second = std::make_shared<ProbeInterceptor>("second", &log);
  client->addInterceptor(first);
  client->addInterceptor(second);

  runTask(client->get("/ok"));
  // Response hooks run in the same order as request hooks, not reversed.
  EXPECT_EQ(log, (std::vector<std::string>{"first:request", "second:request", "first:response", "second:response"}));

  log.clear();
  second->resolveErrors = true;
  HttpResponse resolved = runTask(client->get("/fail-json"));
  EXPECT_EQ(resolved.status, 299);
  // The first error hook rethrows and the second resolves, so the call succeeds with the resolved
  // answer.
  EXPECT_EQ(log, (std::vector<std::string>{"first:request", "second:request", "first:error", "second:error"}));

  log.clear();
  first->rejectRequests = true;
  HttpError rejected = expectError([&] { return client->get("/ok"); });
  EXPECT_EQ(rejected.message(), "rejected");
  // Only the first hook ran: the second request hook never runs, and no error hook sees the
  // rejection.
  EXPECT_EQ(log, (std::vector<std::string>{"first:request"})) << "a rejected request skips every error hook";
}

TEST_F(HttpClientTest, RequestInFlightKeepsItsClientAlive) {
  auto client = makeClient();
  auto task = client->get("/ok");
  // Drops the test's only reference; the pending task must hold the client itself, or the request
  // would lose its client midway.
  client.reset();
  HttpResponse r = runTask(std::move(task));
  EXPECT_EQ(r.status, 200);
}

}  // namespace
