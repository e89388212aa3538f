#include <gtest/gtest.h>

#include <functional>

#include <QTest>

#include "pos_store.h"
#include "services/http/accepted_unreadable_error.h"
#include "services/http/http_error.h"
#include "services/sales/sale_service.h"
#include "services/catalogue/stock_service.h"
#include "support/bill_requests.h"
#include "support/run_task.h"
#include "support/sale_requests.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using kaveron::test::runTask;

using kaveron::test::cashSale;

namespace {

Json lines(std::initializer_list<std::pair<int, int>> productAndQuantity) {
  Json items = Json::array();
  for (auto [product, quantity] : productAndQuantity)
    items.push_back(Json{{"product_id", product}, {"quantity", quantity}});
  return items;
}

class SaleServiceTest : public StandInFixture {
 protected:
  long long americanoStock() {
    return server.state().write(
        [&](devserver::StoreData& d) { return devserver::stockOf(d, slug, devserver::demo::kMainOutletId, 2); });
  }
  int sales() {
    return server.state().write([&](devserver::StoreData& d) { return devserver::saleCount(d, slug); });
  }
};

// The answer to a sale is lost after the server applied it; the resend with
// the same key must give back that sale, not a second one.
TEST_F(SaleServiceTest, ResendAfterATimeOutRecordsOneSale) {
  const long long stockBefore = americanoStock();
  const int salesBefore = sales();
  // The time-out leaves room for a loaded machine to get the request out;
  // the stall outlasts it by far.
  useClientTimeout(std::chrono::milliseconds(1000));
  server.script("POST", "/sales", Fault::applyThenStall(std::chrono::milliseconds(4000)), 1);

  try {
    runTask(SaleService().createSale(cashSale(2, 50000), "sale-key-1"));
    ADD_FAILURE() << "the stalled answer arrived";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::Timeout);
  }
  // On a loaded machine the client can give up before the stand-in has got
  // as far as applying the sale; it applies it all the same. A resend while
  // it is still at it would get a 409.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return sales() == salesBefore + 1 && server.idempotency().processing() == 0; }, 10000));

  const SaleResponse again = runTask(SaleService().createSale(cashSale(2, 50000), "sale-key-1"));
  EXPECT_EQ(sales(), salesBefore + 1);
  EXPECT_EQ(americanoStock(), stockBefore - 2);
  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 2u);
  for (const auto& r : posted) EXPECT_EQ(r.header("Idempotency-Key"), "sale-key-1");

  // A new key is a new sale.
  const SaleResponse next = runTask(SaleService().createSale(cashSale(1, 50000), "sale-key-2"));
  EXPECT_NE(next.id, again.id);
  EXPECT_EQ(sales(), salesBefore + 2);
  EXPECT_EQ(americanoStock(), stockBefore - 3);
}

// The client's own resend after refreshing an expired token carries the same
// key, so the server can tell it from a new sale.
TEST_F(SaleServiceTest, KeySurvivesTheResendAfterATokenRefresh) {
  const int salesBefore = sales();
  server.script("POST", "/sales", Fault::reply(401, Json{{"message", "Token has expired"}}), 1);
  const SaleResponse sale = runTask(SaleService().createSale(cashSale(2, 50000), "refresh-key"));
  EXPECT_GT(sale.id, 0);
  EXPECT_EQ(sales(), salesBefore + 1);
  EXPECT_EQ(server.count("POST", "/auth/refresh"), 1);
  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].header("Idempotency-Key"), "refresh-key");
  EXPECT_EQ(posted[1].header("Idempotency-Key"), "refresh-key");
  EXPECT_NE(posted[0].header("Authorization"), posted[1].header("Authorization"));
}

TEST_F(SaleServiceTest, SettlementResendIsAppliedOnce) {
  const SaleResponse opened = runTask(
      SaleService().openBill(kaveron::test::billSaveOf(Json{{"order_name", "Meja 4"}, {"items", lines({{2, 1}})}})));
  const int salesBefore = sales();
  useClientTimeout(std::chrono::milliseconds(1000));
  server.script("POST", "/bills/{id}/settle", Fault::applyThenStall(std::chrono::milliseconds(4000)), 1);
  const Json body{{"version", 1}, {"payment_method", "cash"}, {"amount_paid", 20000.0}};
  EXPECT_THROW(runTask(SaleService().settleBill(opened.id, kaveron::test::settlementOf(body), "settle-1")), HttpError);
  // Resent once the stand-in is done with the first (a resend before that gets a 409).
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return sales() == salesBefore + 1 && server.idempotency().processing() == 0; }, 10000));
  const SaleResponse paid = runTask(SaleService().settleBill(opened.id, kaveron::test::settlementOf(body), "settle-1"));
  EXPECT_EQ(paid.status, "completed");
  EXPECT_EQ(sales(), salesBefore + 1);
  // Without the key the same request is a second settlement, which the
  // server refuses: the bill is closed.
  try {
    runTask(SaleService().settleBill(opened.id, kaveron::test::settlementOf(body)));
    ADD_FAILURE() << "settled twice";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 404);
  }
}

// A 2xx answer to a sale that cannot be read still means the sale stands.
TEST_F(SaleServiceTest, UnreadableAnswerToARecordedSale) {
  struct Case {
    const char* name;
    Fault fault;
    const char* message;  // nullptr: only the prefix is checked
  } cases[] = {
      {"no data", Fault::reply(201, Json{{"success", true}}), "Invalid sale response: data is null"},
      {"null data", Fault::reply(200, Json{{"data", nullptr}}), "Invalid sale response: data is null"},
      {"html page", Fault::raw(200, "<html>Gateway</html>", "text/html"), "Invalid sale response: data is null"},
      {"empty body", Fault::raw(201, "", "application/json"), "Invalid sale response: data is null"},
      {"data a list", Fault::reply(201, Json{{"data", Json::array()}}), nullptr},
      {"id as text", Fault::reply(201, Json{{"data", {{"id", "7"}}}}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("POST", "/sales", c.fault, 1);
    try {
      runTask(SaleService().createSale(cashSale(2, 50000), "k"));
      ADD_FAILURE() << "no error";
    } catch (const AcceptedUnreadableError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::BadResponse);
      EXPECT_FALSE(e.response());
      EXPECT_EQ(e.path(), "/sales");
      EXPECT_GE(e.acceptedStatus(), 200);
      if (c.message) EXPECT_EQ(e.message(), c.message);
      else EXPECT_TRUE(e.message().startsWith("Invalid sale response: key '")) << e.message().toStdString();
    }
  }
  server.script("POST", "/bills/{id}/settle", Fault::reply(200, Json{{"ok", true}}), 1);
  try {
    runTask(SaleService().settleBill(5, kaveron::test::settlementOf(Json{{"version", 1}})));
    ADD_FAILURE() << "no error";
  } catch (const AcceptedUnreadableError& e) {
    EXPECT_EQ(e.message(), "Invalid settle bill response: data is null");
  }
  // A refusal is no accepted sale.
  server.script("POST", "/sales", Fault::reply(422, Json{{"message", "Stok habis"}}), 1);
  try {
    runTask(SaleService().createSale(cashSale(2, 50000)));
    ADD_FAILURE() << "no error";
  } catch (const AcceptedUnreadableError&) {
    ADD_FAILURE() << "a refusal reported as accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 422);
  }
}

// The other single-record calls: a success without "data" is a plain
// bad-response error without a response; a wrong type travels as a reader error.
TEST_F(SaleServiceTest, SingleRecordEnvelopes) {
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    std::function<void()> call;
    const char* text;
  };
  SaleService s;
  const Case cases[] = {
      {"detail", "GET", "/sales/{id}", [&] { runTask(s.getSaleDetail(1)); },
       "Invalid sale detail response: data is null"},
      {"confirm", "POST", "/sales/{id}/confirm-payment", [&] { runTask(s.confirmPayment(1, "")); },
       "Invalid payment confirmation response: data is null"},
      {"bill", "GET", "/bills/{id}", [&] { runTask(s.getOpenBill(1)); }, "Invalid open bill response: data is null"},
      {"open bill", "POST", "/bills", [&] { runTask(s.openBill(kaveron::test::billSaveOf(Json::object()))); },
       "Invalid open bill response: data is null"},
      {"add items", "POST", "/bills/{id}/items",
       [&] { runTask(s.addBillItems(1, kaveron::test::roundOf(Json::object()))); },
       "Invalid add bill items response: data is null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.script(c.method, c.path, Fault::reply(200, Json{{"success", true}}), 1);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const AcceptedUnreadableError&) {
      ADD_FAILURE() << "only a sale is accepted-unreadable";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::BadResponse);
      EXPECT_FALSE(e.response());
      EXPECT_EQ(e.message(), c.text);
    }
    server.script(c.method, c.path, Fault::reply(200, Json{{"data", {{"id", 1.5}}}}), 1);
    EXPECT_THROW(c.call(), JsonReadError);
  }
}

TEST_F(SaleServiceTest, OpenBillRoundTrip) {
  SaleService s;
  const SaleResponse opened = runTask(s.openBill(kaveron::test::billSaveOf(
      Json{{"customer_id", 2}, {"order_name", "Pak Joko"}, {"guest_count", 3}, {"items", lines({{2, 2}})}})));
  auto bills = runTask(s.listOpenBills());
  ASSERT_EQ(bills.size(), 1);
  EXPECT_EQ(bills[0].displayLabel(), "Pak Joko");
  EXPECT_EQ(bills[0].version, 1);
  ASSERT_TRUE(bills[0].customer);
  EXPECT_EQ(bills[0].customer->name, "Siti Rahma");
  EXPECT_TRUE(bills[0].openedAt);

  // A stale version is refused with a message, the current one accepted.
  try {
    runTask(s.addBillItems(opened.id, kaveron::test::roundOf(Json{{"version", 0}, {"items", lines({{4, 1}})}})));
    ADD_FAILURE() << "stale version accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 409);
    EXPECT_TRUE(e.serverMessage());
  }
  const OpenBill added = runTask(
      s.addBillItems(opened.id, kaveron::test::roundOf(Json{{"version", 1}, {"items", lines({{4, 1}, {7, 3}})}})));
  EXPECT_EQ(added.version, 2);
  EXPECT_EQ(added.itemCount(), 6);
  EXPECT_DOUBLE_EQ(added.grandTotal, 2 * 15000 + 8000 + 3 * 15000);

  const long long before = americanoStock();
  const SaleResponse paid = runTask(s.settleBill(
      opened.id,
      kaveron::test::settlementOf(Json{{"version", 2}, {"payment_method", "cash"}, {"amount_paid", 100000.0}}), "b-1"));
  EXPECT_EQ(paid.items.size(), 3);
  EXPECT_DOUBLE_EQ(paid.changeAmount, 100000 - 83000);
  EXPECT_EQ(americanoStock(), before - 2);
  EXPECT_TRUE(runTask(s.listOpenBills()).isEmpty());

  // A settled bill is still read by its id, as settled: no bill to go on with.
  const SaleService::BillState settled = runTask(s.readBillState(opened.id));
  EXPECT_EQ(settled.status, "settled");
  EXPECT_FALSE(settled.bill);
  EXPECT_FALSE(runTask(s.readBillState(9999)).bill) << "an unknown bill";
  for (auto call : std::vector<std::function<void()>>{
           [&] { runTask(s.voidOpenBill(opened.id)); },
           [&] {
             runTask(s.addBillItems(opened.id, kaveron::test::roundOf(Json{{"version", 3}, {"items", lines({{2, 1}})}})));
           },
       }) {
    try {
      call();
      ADD_FAILURE() << "a settled bill still answers";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.status(), 404);
    }
  }

  const SaleResponse second = runTask(s.openBill(kaveron::test::billSaveOf(Json{{"items", lines({{10, 1}})}})));
  runTask(s.voidOpenBill(second.id));
  EXPECT_THROW(runTask(s.voidOpenBill(second.id)), HttpError);
  EXPECT_TRUE(server.requestsTo("POST", "/bills/{id}/void").at(0).body.empty());
}

TEST_F(SaleServiceTest, StockMapFromTheStandInGoesDownAfterASale) {
  const StockMap before = runTask(StockService().getStockMap());
  ASSERT_TRUE(before.quantity("2"));
  ASSERT_TRUE(before.quantity("1-12"));
  EXPECT_FALSE(before.contains("4"));  // a product that keeps no stock
  runTask(SaleService().createSale(cashSale(3, 50000)));
  const StockMap after = runTask(StockService().getStockMap());
  EXPECT_EQ(*after.quantity("2"), *before.quantity("2") - 3);
  EXPECT_EQ(after.size(), before.size());
}

TEST_F(SaleServiceTest, SalesListFromTheStandIn) {
  runTask(SaleService().createSale(cashSale(2, 50000)));
  const auto sales = runTask(SaleService().getSales("", "", 100));
  ASSERT_GE(sales.size(), 3);
  EXPECT_EQ(sales[0].paymentMethod, "cash");  // newest first
  EXPECT_TRUE(runTask(SaleService().getSales("2030-01-01", "2030-01-31", 100)).isEmpty());
}

}  // namespace
