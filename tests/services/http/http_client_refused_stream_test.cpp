// An HTTP/2 server may turn a stream away unprocessed (RST_STREAM
// REFUSED_STREAM, or a GOAWAY that names an earlier stream as its last): the
// client sends such a request again itself, whatever its method, and the
// caller gets the answer. A stream the server took and then lost stays a
// failure, uncertain for a change, and is never sent again.
#include <gtest/gtest.h>

#include <string>

#include "services/http/http_client.h"
#include "services/http/request_fate.h"
#include "support/run_task.h"
#include "support/scripted_http2_server.h"
#include "support/throwaway_certificate.h"

using kaveron::test::runTask;
using kaveron::test::ScriptedHttp2Server;
using kaveron::test::ThrowawayCertificate;
using Act = ScriptedHttp2Server::Act;

namespace {

const char* const kMethods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};

std::string nameOf(Act act) {
  switch (act) {
    case Act::Answer: return "answered";
    case Act::RefuseStream: return "refused stream";
    case Act::GoAwayBefore: return "GOAWAY before it";
    case Act::GoAwayAfter: return "GOAWAY after it";
    case Act::CloseUnanswered: return "closed unanswered";
  }
  return "?";
}

class RefusedStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!certificate.ready()) GTEST_SKIP() << "no openssl program to make a certificate with";
    certificate.trustInThisProcess();
    server = std::make_unique<ScriptedHttp2Server>(certificate);
    ASSERT_TRUE(server->listening());
    HttpClientOptions o;
    o.baseUrl = server->url() + "/api/v1";
    o.headers = {{"Content-Type", "application/json"}};
    o.connectTimeout = std::chrono::seconds(10);
    o.receiveTimeout = std::chrono::seconds(10);
    client = HttpClient::create(o);
  }

  HttpRequest request(const char* method) {
    HttpRequest r;
    r.method = method;
    r.path = QStringLiteral("/sales");
    if (r.isMutating()) r.body = Json{{"amount", 20000}};
    return r;
  }

  ThrowawayCertificate certificate;
  std::unique_ptr<ScriptedHttp2Server> server;
  std::shared_ptr<HttpClient> client;
};

// Every method × each way of turning a stream away unprocessed: answered
// after one resend, which is the only request the server processed.
TEST_F(RefusedStreamTest, AStreamTurnedAwayUnprocessedIsSentAgainAndAnswered) {
  for (const char* method : kMethods) {
    for (const Act refusal : {Act::RefuseStream, Act::GoAwayBefore}) {
      SCOPED_TRACE(std::string(method) + " / " + nameOf(refusal));
      const int arrivedBefore = server->arrived();
      const int processedBefore = server->processed();
      server->script({refusal});
      const HttpResponse r = runTask(client->send(request(method)));
      EXPECT_EQ(r.status, 200);
      EXPECT_EQ(server->arrived() - arrivedBefore, 2) << "sent again once";
      EXPECT_EQ(server->processed() - processedBefore, 1) << "processed once";
    }
  }
}

// A stream the server took may have been processed: a change whose
// connection then ends is uncertain and is not sent again; a read fails as
// any other lost answer does.
TEST_F(RefusedStreamTest, AStreamTheServerTookIsNeverSentAgain) {
  for (const char* method : kMethods) {
    for (const Act loss : {Act::GoAwayAfter, Act::CloseUnanswered}) {
      SCOPED_TRACE(std::string(method) + " / " + nameOf(loss));
      const int arrivedBefore = server->arrived();
      server->script({loss});
      const HttpRequest sent = request(method);
      try {
        runTask(client->send(sent));
        ADD_FAILURE() << "answered although the server closed unanswered";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::Connection) << e.detail().toStdString();
        EXPECT_EQ(e.outcomeUnknown(), sent.isMutating()) << e.detail().toStdString();
        if (sent.isMutating()) {
          EXPECT_EQ(RequestFate::of(e), RequestFate::Kind::Uncertain);
        }
      }
      EXPECT_EQ(server->arrived() - arrivedBefore, 1) << "not sent again";
    }
  }
}

// A server that refuses every stream ends the call: a failure that proves
// nothing was applied, never an uncertain one.
TEST_F(RefusedStreamTest, AServerThatRefusesEveryStreamEndsTheCallAsNotApplied) {
  for (const Act refusal : {Act::RefuseStream, Act::GoAwayBefore}) {
    SCOPED_TRACE(nameOf(refusal));
    const int arrivedBefore = server->arrived();
    server->script(std::deque<Act>(HttpClient::kRefusedStreamResends + 1, refusal));
    try {
      runTask(client->send(request("POST")));
      ADD_FAILURE() << "answered although every stream was refused";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.message(), HttpFault::kNoConnection);
      EXPECT_FALSE(e.outcomeUnknown());
      EXPECT_EQ(RequestFate::of(e), RequestFate::Kind::NotApplied);
    }
    EXPECT_EQ(server->arrived() - arrivedBefore, HttpClient::kRefusedStreamResends + 1);
    EXPECT_EQ(server->processed(), 0);
  }
}

}  // namespace
