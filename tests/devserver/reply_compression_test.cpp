#include <gtest/gtest.h>
#include <httplib.h>

#include "reply_compression.h"
#include "services/api/api_service.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using devserver::Json;
using devserver::Reply;
using devserver::Request;
using devserver::Scope;
namespace compression = devserver::reply_compression;

namespace {

// Tokens match case-insensitively with spaces trimmed, and q=0 refuses gzip. "*" accepts gzip
// unless it has q=0. An explicit gzip;q=0 wins over a later "*". x-gzip counts as gzip, but a
// longer token such as notgzip does not.
TEST(ReplyCompressionRule, ReadsAcceptEncodingAsAListWithQualities) {
  struct Case {
    const char* acceptEncoding;
    bool gzip;
  } cases[] = {
      {"gzip", true},      {"gzip, deflate", true}, {"deflate, br", false},     {"", false},
      {"identity", false}, {"gzip;q=0", false},     {"br, GZIP ; q=0.5", true}, {"*", true},
      {"*;q=0", false},    {"gzip;q=0, *", false},  {"x-gzip", true},           {"notgzip", false},
  };
  for (const auto& c : cases) EXPECT_EQ(compression::acceptsGzip(c.acceptEncoding), c.gzip) << c.acceptEncoding;
}

TEST(ReplyCompressionRule, OnlyTextAndJsonOfAtLeastTheMinimumAreCompressed) {
  // The boundary is exact: kMinLength bytes are compressed, one fewer are not. Media-type
  // parameters such as charset are ignored, and an Accept-Encoding without gzip never compresses.
  const std::string large(compression::kMinLength, 'a');
  const std::string small(compression::kMinLength - 1, 'a');
  EXPECT_TRUE(compression::compressFor("gzip", "application/json", large));
  EXPECT_TRUE(compression::compressFor("gzip", "application/json; charset=utf-8", large));
  EXPECT_TRUE(compression::compressFor("gzip", "text/plain", large));
  EXPECT_FALSE(compression::compressFor("gzip", "application/json", small));
  EXPECT_FALSE(compression::compressFor("gzip", "image/png", large));
  EXPECT_FALSE(compression::compressFor("deflate", "application/json", large));
}

// The stand-in with one route answering {"data": "<n letters>"} for "/sized/{n}".
class ReplyCompressionTest : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    server.route("GET", "/sized/{n}", Scope::Owner, [](const Request& req) {
      return Reply::json(200, Json{{"data", std::string(std::stoul(req.param("n")), 'k')}});
    });
  }

  // The raw answer as it crossed the wire (no decompression on this side).
  httplib::Result raw(size_t letters, const std::string& acceptEncoding) {
    httplib::Client client("127.0.0.1", server.port());
    // Decompression stays off so the body holds exactly the bytes the server sent.
    client.set_decompress(false);
    httplib::Headers headers{
        {"Authorization", "Bearer " + server.issueTokens(devserver::demo::kOwnerUserId, slug).accessToken}};
    // An empty string means no Accept-Encoding header is sent at all.
    if (!acceptEncoding.empty()) headers.emplace("Accept-Encoding", acceptEncoding);
    return client.Get(("/api/v1/owner/" + slug + "/sized/" + std::to_string(letters)).c_str(), headers);
  }
};

TEST_F(ReplyCompressionTest, SmallAnswersGoPlainLargeOnesGzipWhenAccepted) {
  struct Case {
    size_t letters;
    const char* acceptEncoding;
    bool compressed;
  } cases[] = {
      {100, "gzip, deflate", false},
      {5000, "gzip, deflate", true},
      {5000, "", false},
      {5000, "br", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.letters) + " letters, Accept-Encoding \"" + c.acceptEncoding + "\"");
    const auto answer = raw(c.letters, c.acceptEncoding);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Encoding"), c.compressed ? "gzip" : "");
    // In both plain and gzip form, Content-Length must match the number of bytes actually sent.
    EXPECT_EQ(answer->get_header_value("Content-Length"), std::to_string(answer->body.size()));
    if (c.compressed) {
      // For 5000 letters, the compressed body must be under 1250 bytes.
      EXPECT_LT(answer->body.size(), c.letters / 4) << "a run of one letter shrinks to a fraction";
    } else {
      EXPECT_EQ(Json::parse(answer->body)["data"].get<std::string>().size(), c.letters);
    }
  }
}

TEST_F(ReplyCompressionTest, TheProgramsClientReadsPlainAndCompressedAnswersAlike) {
  // 10 letters stays plain. 200000 letters is far past the 5000 already shown to be compressed.
  for (const size_t letters : {size_t{10}, size_t{200000}}) {
    SCOPED_TRACE(letters);
    auto client = ApiService::instance().client();
    const HttpResponse answer = kaveron::test::runTask(client->get(QStringLiteral("/sized/%1").arg(letters)));
    EXPECT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.body && answer.body->is_object());
    EXPECT_EQ((*answer.body)["data"].get<std::string>(), std::string(letters, 'k'));
  }
  // Requests are recorded under the route pattern, not the concrete path, so both calls appear
  // here.
  const auto asked = server.requestsTo("GET", "/sized/{n}");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked.back().headers.find("Accept-Encoding"), asked.back().headers.end())
      << "the client asks for compressed answers, so the large one came gzip-compressed";
}

}  // namespace
