// What LaundryService puts on the wire and how it reads the stand-in's and
// scripted answers.
#include <gtest/gtest.h>

#include "services/http/http_error.h"
#include "services/laundry/laundry_service.h"
#include "support/log_categories_on.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using kaveron::test::runTask;

namespace {

using Pairs = devserver::QueryPairs;

// Before each test, signs in as the demo laundry owner with no outlet and then clears the recorded
// requests, so each test sees only its own traffic.
class LaundryServiceTest : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    signInAs(devserver::demo::kLaundryOwnerUserId, devserver::demo::kLaundrySlug, std::nullopt);
    server.clearRecorded();
  }

  // Queues a raw JSON reply with the given status for the method and path, with a count of 1, so
  // each call covers one request.
  void answer(const char* method, const char* path, int status, const char* body) {
    server.script(method, path, devserver::Fault::raw(status, body, "application/json"), 1);
  }

  LaundryService service;
};

// Pins the exact ordered query pairs. Page and per_page always come first, then status and search
// only when they are non-empty. A search of spaces is sent as typed, not trimmed.
TEST_F(LaundryServiceTest, OrdersQueryOrderAndPresence) {
  struct Case {
    const char* name;
    std::optional<QString> search;
    QString status;
    Pairs query;
  };
  const Case cases[] = {
      {"nothing", std::nullopt, "", {{"page", "1"}, {"per_page", "50"}}},
      {"empty search", QString(""), "", {{"page", "1"}, {"per_page", "50"}}},
      {"status and search",
       QString("Dewi"),
       "ready",
       {{"page", "1"}, {"per_page", "50"}, {"status", "ready"}, {"search", "Dewi"}}},
      {"blank search sent as typed", QString("  "), "", {{"page", "1"}, {"per_page", "50"}, {"search", "  "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runTask(service.getOrders(c.search, c.status));
    // The recorded requests are cleared each round, so the size check counts only this case's
    // request.
    const auto seen = server.requestsTo("GET", "/laundry/orders");
    server.clearRecorded();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().query, c.query);
    // No outlet id is added to the laundry order URL, even after sign-in.
    EXPECT_FALSE(seen.front().target.find("outlet_id") != std::string::npos);
  }
}

TEST_F(LaundryServiceTest, OrdersFromTheStandInAndOddEnvelopes) {
  // Filtering the server's demo data by "ready" yields two orders, all with that status.
  const LaundryOrderPage ready = runTask(service.getOrders(std::nullopt, "ready"));
  ASSERT_EQ(ready.items.size(), 2);
  EXPECT_EQ(ready.total, 2);
  for (const LaundryOrder& o : ready.items) EXPECT_EQ(o.status, "ready");

  answer("GET", "/laundry/orders", 200, R"({"data":{"items":[],"total":0}})");
  EXPECT_TRUE(runTask(service.getOrders(std::nullopt, "")).items.isEmpty());
  // A bare list under data is read as an empty page with total 0.
  answer("GET", "/laundry/orders", 200, R"({"data":[]})");
  const LaundryOrderPage listData = runTask(service.getOrders(std::nullopt, ""));
  EXPECT_TRUE(listData.items.isEmpty());
  EXPECT_EQ(listData.total, 0);
  // A fractional total is truncated (7.9 becomes 7), and a negative total is clamped to 0.
  answer("GET", "/laundry/orders", 200, R"({"data":{"items":[],"total":7.9}})");
  EXPECT_EQ(runTask(service.getOrders(std::nullopt, "")).total, 7);
  answer("GET", "/laundry/orders", 200, R"({"data":{"items":[],"total":-1}})");
  EXPECT_EQ(runTask(service.getOrders(std::nullopt, "")).total, 0);  // below 0 means none

  // A total given as a string, or an item id given as a string, is not coerced and surfaces as
  // JsonReadError.
  answer("GET", "/laundry/orders", 200, R"({"data":{"items":[],"total":"3"}})");
  EXPECT_THROW(runTask(service.getOrders(std::nullopt, "")), JsonReadError);
  answer("GET", "/laundry/orders", 200, R"({"data":{"items":[{"id":"5"}],"total":1}})");
  EXPECT_THROW(runTask(service.getOrders(std::nullopt, "")), JsonReadError);
}

// Null data, a list under data, a missing data key and a top-level array fail in different ways,
// yet all four give the same BadResponse kind and message.
TEST_F(LaundryServiceTest, UnwrapNeedsAnObjectUnderData) {
  for (const char* body : {R"({"data":null})", R"({"data":[]})", R"({"message":"ok"})", R"([1])"}) {
    SCOPED_TRACE(body);
    // The route is scripted by its {id} template, so the call for order 4 matches it.
    answer("POST", "/laundry/orders/{id}/pay", 200, body);
    try {
      runTask(service.pay(4, "cash"));
      ADD_FAILURE() << "no error";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::BadResponse);
      EXPECT_EQ(e.message(), "Invalid laundry response: data is null");
    }
  }
  // The report endpoint also throws on null data.
  answer("GET", "/laundry/report", 200, R"({"data":null})");
  EXPECT_THROW(runTask(service.report("2026-12-01", "2026-12-31")), HttpError);
}

TEST_F(LaundryServiceTest, WritesSendTheirBodiesAndKeys) {
  // The third argument travels as the Idempotency-Key header, as the checks below confirm.
  const LaundryOrder paid = runTask(service.pay(4, "qris", "pay-key-1"));
  EXPECT_TRUE(paid.isPaid());
  const auto pays = server.requestsTo("POST", "/laundry/orders/{id}/pay");
  ASSERT_EQ(pays.size(), 1u);
  // With no amount given, the body carries 0.0 after the method.
  EXPECT_EQ(pays[0].body, R"({"method":"qris","amount":0.0})");
  EXPECT_EQ(pays[0].header("Idempotency-Key"), "pay-key-1");
  EXPECT_EQ(pays[0].path, "/laundry/orders/4/pay");
  // The same key again gets the first answer, not a refusal for a paid order.
  EXPECT_TRUE(runTask(service.pay(4, "qris", "pay-key-1")).isPaid());

  // A forward status move succeeds, while moving the same order back to received is refused with
  // 422 and a server message.
  const LaundryOrder moved = runTask(service.updateStatus(5, "ready"));
  EXPECT_EQ(moved.status, "ready");
  EXPECT_EQ(server.requestsTo("POST", "/laundry/orders/{id}/status").at(0).body, R"({"status":"ready"})");
  try {
    runTask(service.updateStatus(5, "received"));
    ADD_FAILURE() << "a move back was accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 422);
    ASSERT_TRUE(e.serverMessage().has_value());
  }

  // A total of 17500 for 2.5 units means the server prices service 1 at 7000 per unit here.
  const LaundryOrder created =
      runTask(service.createOrder(Json::parse(R"({"items":[{"service_id":1,"quantity":2.5}]})"), "new-1"));
  EXPECT_EQ(created.status, "received");
  EXPECT_DOUBLE_EQ(created.total, 17500);
}

// getServices turns each failure below into an empty list. The cases also pin which failures write
// a log line.
TEST_F(LaundryServiceTest, ServicesNeverFail) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.laundry"};
  const QList<ServiceOption> services = runTask(service.getServices());
  ASSERT_FALSE(services.isEmpty());
  // The request asks for up to 100 active services.
  EXPECT_EQ(server.requestsTo("GET", "/services").at(0).query, (Pairs{{"per_page", "100"}, {"is_active", "true"}}));

  struct Case {
    const char* name;
    int status;
    const char* body;
    bool logs;
  };
  // A non-list under data gives an empty list without a failure line. A server error, a malformed
  // element and non-JSON text each write exactly one line.
  const Case cases[] = {
      {"server error", 500, R"({"message":"rusak"})", true},
      {"a bad element", 200, R"({"data":[{"id":1,"name":"Cuci"},{"id":"2"}]})", true},
      {"data not a list", 200, R"({"data":{"items":[]}})", false},
      {"not JSON", 200, "<html>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    answer("GET", "/services", c.status, c.body);
    EXPECT_TRUE(runTask(service.getServices()).isEmpty());
    // Exactly one matching line counts as logged, so a duplicated line would fail the cases that
    // expect a log.
    const bool logged = log().filter("[LaundryService] getServices failed (fallback to manual): ").size() == 1;
    EXPECT_EQ(logged, c.logs);
  }
}

TEST_F(LaundryServiceTest, ReportAsksForTheRange) {
  const LaundryReport report = runTask(service.report("2020-01-01", "2099-12-31"));
  EXPECT_GT(report.totalOrders, 0);
  EXPECT_FALSE(report.services.isEmpty());
  EXPECT_EQ(server.requestsTo("GET", "/laundry/report").at(0).query,
            (Pairs{{"start_date", "2020-01-01"}, {"end_date", "2099-12-31"}}));
  // A fractional total_orders is truncated to 12, and a service entry without a name reads as "-".
  answer("GET", "/laundry/report", 200, R"({"data":{"total_orders":12.9,"services":[{"total_qty":1}]}})");
  const LaundryReport odd = runTask(service.report("2026-12-01", "2026-12-31"));
  EXPECT_EQ(odd.totalOrders, 12);
  EXPECT_EQ(odd.services.at(0).serviceName, "-");
}

}  // namespace
