#include <gtest/gtest.h>

#include "services/sales/sale_service.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using kaveron::test::runTask;

namespace {

// Wraps JSON text in a 200 answer so the total reader can be tested without a server. Json::parse
// throws on malformed text, so every case must be valid JSON.
HttpResponse answer(const std::string& body) {
  HttpResponse r;
  r.status = 200;
  r.body = Json::parse(body);
  return r;
}

// A count the screens can trust, or none; a hostile total never fails the list.
TEST(SalesPage, TheServersTotalIsReadOnlyWhenItIsAWholeCount) {
  // Only a whole, non-negative count that fits survives. -1, text, a fraction, a number past the
  // signed 64-bit range, a meta list, a missing meta and a bare array all give no total.
  const std::pair<const char*, std::optional<qint64>> cases[] = {
      {R"({"data":[],"meta":{"total":250}})", 250},
      {R"({"data":[],"meta":{"total":0}})", 0},
      {R"({"data":[],"meta":{"total":-1}})", std::nullopt},
      {R"({"data":[],"meta":{"total":"250"}})", std::nullopt},
      {R"({"data":[],"meta":{"total":250.5}})", std::nullopt},
      {R"({"data":[],"meta":{"total":18446744073709551615}})", std::nullopt},
      {R"({"data":[],"meta":[1]})", std::nullopt},
      {R"({"data":[]})", std::nullopt},
      {R"([])", std::nullopt},
  };
  for (const auto& [body, total] : cases) EXPECT_EQ(SaleService::readTotal(answer(body)), total) << body;
}

class SalesPageServerTest : public StandInFixture {};

TEST_F(SalesPageServerTest, APageKnowsWhenItWasCapped) {
  server.script(
      "GET", "/sales",
      Fault::reply(200, Json{{"data", Json::array({Json{{"id", 1}}, Json{{"id", 2}}})}, {"meta", {{"total", 3}}}}));
  const SalesPage page = runTask(SaleService().getSalesPage("2026-12-15", "2026-12-15", 2));
  EXPECT_EQ(page.sales.size(), 2);
  EXPECT_EQ(page.total, 3);
  EXPECT_TRUE(page.isCapped());
  EXPECT_EQ(runTask(SaleService().getSales("", "", 2)).size(), 2);
}

}  // namespace
