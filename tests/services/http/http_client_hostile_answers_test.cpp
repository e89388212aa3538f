// Hostile server answers are ordinary input: deeply nested JSON, answers of
// any size and bodies that diagnostic lines would print whole.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "models/json_reader.h"
#include "services/api/api_service.h"
#include "services/api/service_log.h"
#include "services/http/http_client.h"
#include "services/http/http_logger.h"
#include "services/http/json_nesting.h"
#include "services/sales/sale_service.h"
#include "support/loopback_server.h"
#include "support/log_categories_on.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using kaveron::test::LoopbackServer;
using kaveron::test::runTask;

namespace {

constexpr int kHostileDepth = 100000;
// A Windows UI thread's default stack.
constexpr std::size_t kSmallStack = 1024 * 1024;

// A JSON list of one string, 1 MiB in all.
std::string justFits() { return "[\"" + std::string(1024 * 1024 - 4, 'a') + "\"]"; }

std::string nested(int depth, const std::string& inner = "1") {
  return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

// Runs `work` on a thread with a 1 MiB stack and waits for it; a walk that
// recurses once per level overflows it and crashes the test.
void onSmallStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kSmallStack);
  auto* job = new std::function<void()>(work);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                  auto* f = static_cast<std::function<void()>*>(p);
                  (*f)();
                  delete f;
                  return nullptr;
                },
                job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

class HostileAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server();
    s.Get("/deep-ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(nested(kHostileDepth), "application/json");
    });
    s.Get("/deep-error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"message\":" + nested(kHostileDepth, "\"x\"") + "}", "application/json");
    });
    s.Get("/at-limit", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(nested(JsonNesting::kMaxDepth), "application/json");
    });
    s.Get("/sized", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("\"" + std::string(3 * 1024 * 1024, 'a') + "\"", "application/json");
    });
    // No length announced and no end: only a check while it arrives stops it,
    // whether the body runs until the connection closes or comes in chunks.
    // Sent as opaque bytes: compressed, a run of blanks would take the server
    // far longer to turn into the megabyte the client counts than the test
    // has on a busy machine. Sent at a network's pace, a chunk a millisecond:
    // Qt's network thread goes on reading while the socket holds bytes and
    // holds back the progress signals while data it read is still queued, so
    // a loopback writer that never paused could keep the check from running
    // for minutes on a busy machine, a thing no server across a link can do.
    const auto endless = [](size_t, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, ' ');
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return sink.write(chunk.data(), chunk.size());
    };
    s.Get("/endless", [endless](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider("application/octet-stream", endless);
    });
    s.Get("/endless-chunked", [endless](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", endless);
    });
    // Exactly the limit, announced and not: read whole.
    s.Get("/just-fits",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(justFits(), "application/json"); });
    s.Get("/just-fits-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
        static const std::string body = justFits();
        if (offset >= body.size()) {
          sink.done();
          return true;
        }
        const std::size_t n = std::min<std::size_t>(64 * 1024, body.size() - offset);
        return sink.write(body.data() + offset, n);
      });
    });
    server.start();
    HttpClientOptions o;
    o.baseUrl = QString::fromStdString(server.url());
    o.maxResponseBytes = 1024 * 1024;
    client = HttpClient::create(o);
  }

  HttpError failure(const QString& path) {
    try {
      QCoro::Task<HttpResponse> t = client->get(path);
      runTask(std::move(t));
    } catch (const HttpError& e) {
      return e;
    }
    ADD_FAILURE() << "answered " << path.toStdString();
    return HttpError(HttpError::Kind::Other, {}, std::nullopt, {});
  }

  LoopbackServer server;
  std::shared_ptr<HttpClient> client;
};

}  // namespace

// The client refuses a too deeply nested answer before anything walks it: a
// 2xx is unreadable, an error answer keeps its status and its text falls
// back to it.
TEST_F(HostileAnswersTest, DeeplyNestedAnswersAreRefusedBeforeAnyWalk) {
  const HttpError ok = failure("/deep-ok");
  EXPECT_EQ(ok.kind(), HttpError::Kind::BadResponse);
  EXPECT_FALSE(ok.response());
  EXPECT_TRUE(ok.message().contains("nested deeper than 512")) << ok.message().toStdString();

  const HttpError error = failure("/deep-error");
  EXPECT_EQ(error.status(), 500);
  ASSERT_TRUE(error.response());
  EXPECT_FALSE(error.response()->body) << "no walker ever sees the body";
  EXPECT_EQ(error.text(), "HTTP 500");
  EXPECT_EQ(ApiService::extractErrorMessage(error.response()->body), "");

  // At the limit an answer is read as usual.
  QCoro::Task<HttpResponse> t = client->get("/at-limit");
  const HttpResponse atLimit = runTask(std::move(t));
  ASSERT_TRUE(atLimit.body);
  EXPECT_TRUE(atLimit.body->is_array());
}

// Every walker that runs on a reply, run on a 1 MiB stack: over the deepest
// value the client lets through each must finish, and over a value ten times
// deeper than any stack allows the bounded ones still do.
TEST_F(HostileAnswersTest, WalkersFinishOnASmallStack) {
  // Parsed straight into place: the parser keeps no call stack, but a copy
  // of the hostile value would recurse once per level.
  const std::optional<Json> allowedBody = Json::parse(nested(JsonNesting::kMaxDepth));
  const std::optional<Json> hostileBody = Json::parse(nested(kHostileDepth));
  const Json& allowed = *allowedBody;
  onSmallStack([&] {
    for (const std::optional<Json>* body : {&allowedBody, &hostileBody}) {
      EXPECT_FALSE(HttpLogger::bodyText(*body).isEmpty());
      EXPECT_LE(ServiceLog::body(*body).size(), qsizetype(ServiceLog::kMaxBodyBytes + 3));
      EXPECT_FALSE(ApiService::extractErrorMessage(*body).isEmpty());
      EXPECT_FALSE(JsonRead::textForm(**body).isEmpty());
      EXPECT_TRUE(HttpLogger::masked(**body).is_array());
    }
    // The client's copies of an answer (into its error, to each hook) are of
    // bodies it let through.
    HttpResponse response;
    response.status = 500;
    response.body = allowed;
    const HttpError error(HttpError::Kind::BadResponse, {}, response, {});
    const HttpError copy = error;
    EXPECT_EQ(copy.text(), "HTTP 500");
  });
  EXPECT_EQ(JsonRead::textForm(allowed).size(), 2 * JsonNesting::kMaxDepth + 1);
}

// The bound is kept while parsing: brackets inside strings do not count,
// and text that is not JSON becomes a string, which nests nothing.
TEST_F(HostileAnswersTest, NestingIsMeasuredOutsideStrings) {
  enum class Outcome { Nothing, Json, Text, TooDeep };
  const struct {
    std::string text;
    Outcome outcome;
  } cases[] = {
      {"", Outcome::Nothing},
      {nested(512), Outcome::Json},
      {nested(513), Outcome::TooDeep},
      {"{\"a\":" + nested(511) + "}", Outcome::Json},
      {"{\"a\":" + nested(512) + "}", Outcome::TooDeep},
      {"\"" + std::string(5000, '[') + "\"", Outcome::Json},
      {"[\"\\\"" + std::string(600, '{') + "\"]", Outcome::Json},  // an escaped quote stays in the text
      {"[\"\\\\\"," + nested(513) + "]", Outcome::TooDeep},        // an escaped backslash does not escape the quote
      {"[\"" + std::string(600, '{'), Outcome::Text},              // an unterminated string hides the rest
      {std::string(600, '['), Outcome::TooDeep},                   // unbalanced text counts as it opens
      {"<html>" + std::string(600, '['), Outcome::Text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const JsonNesting::Decoded decoded = JsonNesting::decode(QByteArray::fromStdString(c.text));
    Outcome outcome = Outcome::Nothing;
    if (decoded.tooDeep) outcome = Outcome::TooDeep;
    else if (decoded.body) outcome = decoded.body->is_string() && c.text.front() != '"' ? Outcome::Text : Outcome::Json;
    EXPECT_EQ(outcome, c.outcome);
    if (outcome == Outcome::Text) {
      EXPECT_EQ(decoded.body->get<std::string>(), c.text);
    }
    EXPECT_EQ(decoded.tooDeep, !decoded.body && !c.text.empty());
  }
}

// Within the bound the decoded tree is the library's own parse of the text:
// members in their order (a repeated key keeps its place and takes the last
// value), every kind of number, empty and mixed containers, a bare value.
TEST_F(HostileAnswersTest, DecodedTreesAreTheLibrarysParse) {
  const std::string texts[] = {
      R"({"b":1,"a":[true,null,-7,18446744073709551615,2.5e3,"\u00e9x"],"b":{"c":[],"d":{}},"e":[[{}],[]]})",
      R"([{"id":1,"name":"Kopi"},{"id":2,"variants":[{"id":3}]},[],{}])",
      "\"teks\"",
      "42",
      "[" + nested(JsonNesting::kMaxDepth - 2, "{\"k\":\"v\"}") + ",{\"after\":1}]",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    const JsonNesting::Decoded decoded = JsonNesting::decode(QByteArray::fromStdString(text));
    ASSERT_TRUE(decoded.body);
    EXPECT_EQ(decoded.body->dump(), Json::parse(text).dump());
  }
}

// The size limit holds whether or not the answer announces its length, and
// it is checked while the body arrives: an answer without end fails too.
TEST_F(HostileAnswersTest, AnswersLargerThanTheLimitAreUnreadable) {
  for (const char* path : {"/sized", "/endless", "/endless-chunked"}) {
    SCOPED_TRACE(path);
    const HttpError e = failure(path);
    EXPECT_EQ(e.kind(), HttpError::Kind::BadResponse);
    EXPECT_FALSE(e.response());
    EXPECT_TRUE(e.message().contains("more than the limit of 1048576")) << e.message().toStdString();
  }
  EXPECT_TRUE(failure("/sized").message().contains("3145730 bytes")) << "the announced size is named";

  for (const char* path : {"/just-fits", "/just-fits-chunked"}) {
    SCOPED_TRACE(path);
    QCoro::Task<HttpResponse> t = client->get(path);
    const HttpResponse answer = runTask(std::move(t));
    ASSERT_TRUE(answer.body && answer.body->is_array());
    EXPECT_EQ(answer.body->at(0).get<std::string>().size(), std::size_t(1024 * 1024 - 4));
  }
}

TEST_F(HostileAnswersTest, DiagnosticBodyLinesAreCut) {
  const std::optional<Json> longText = Json(std::string(1'000'000, 'x'));
  Json wide = Json::object();
  for (int i = 0; i < 150; ++i) wide["key" + std::to_string(i)] = std::string(500, 'y');
  const std::optional<Json> wideBody = wide;
  for (const std::optional<Json>* body : {&longText, &wideBody}) {
    const QString line = ServiceLog::body(*body);
    EXPECT_LE(line.size(), qsizetype(ServiceLog::kMaxBodyBytes + 3));
    EXPECT_TRUE(line.endsWith("...") || line.startsWith("<")) << "cut or summarised";
    EXPECT_LE(HttpLogger::bodyText(*body).size(), 4003);
  }
  EXPECT_EQ(ServiceLog::body(Json{{"a", 1}}), "{\"a\":1}") << "a short body prints whole";
}

// Through the whole stack against the stand-in (logger, token rules, the
// service's own diagnostic lines): a hostile answer is refused before any of
// them walks it, on the UI thread's normal path.
class HostileStandInTest : public StandInFixture {};

TEST_F(HostileStandInTest, NestedAnswersToAServiceAreRefused) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.*"};
  server.script("GET", "/sales", devserver::Fault::raw(200, nested(kHostileDepth), "application/json"), 1);
  try {
    QCoro::Task<QList<SaleResponse>> t = SaleService().getSales({}, {}, 10);
    runTask(std::move(t));
    ADD_FAILURE() << "a nested answer was read";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::BadResponse);
    EXPECT_FALSE(e.response());
  }
  server.script("GET", "/sales",
                devserver::Fault::raw(503, "{\"message\":" + nested(kHostileDepth) + "}", "application/json"), 1);
  try {
    QCoro::Task<QList<SaleResponse>> t = SaleService().getSales({}, {}, 10);
    runTask(std::move(t));
    ADD_FAILURE() << "an error answer passed";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 503);
    EXPECT_EQ(e.text(), "HTTP 503") << "the text falls back to the status";
  }
  for (const QString& line : log()) EXPECT_LT(line.size(), 8192) << "no diagnostic line prints a whole body";
}
