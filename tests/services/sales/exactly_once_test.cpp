// A relay between the client and the stand-in closes the connection at the
// worst moments. A request that changes data is never applied twice: the
// network layer does not send it again by itself, and the caller sees the
// first answer or a failure whose outcome is unknown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "config/api_config.h"
#include "pos_store.h"
#include "services/api/api_service.h"
#include "services/http/http_error.h"
#include "services/sales/customer_service.h"
#include "services/sales/loyalty_service.h"
#include "services/sales/sale_service.h"
#include "support/relay.h"
#include "support/bill_requests.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using kaveron::test::Relay;
using kaveron::test::runTask;

namespace {

CreateSaleRequest americanoSale() {
  CartItem line;
  line.product.id = 2;  // Americano
  line.quantity = 1;
  CreateSaleRequest request;
  request.paymentMethod = "cash";
  request.amountPaid = 20000;
  request.items = {line.toSaleItem()};
  return request;
}

Json oneLine() { return Json::array({Json{{"product_id", 2}, {"quantity", 1}}}); }

QCoro::Task<> createSale(QString key) {
  QCoro::Task<SaleResponse> t = SaleService().createSale(americanoSale(), key);
  co_await std::move(t);
}
QCoro::Task<> openBill() {
  QCoro::Task<SaleResponse> t =
      SaleService().openBill(kaveron::test::billSaveOf(Json{{"order_name", "Meja 2"}, {"items", oneLine()}}));
  co_await std::move(t);
}
QCoro::Task<> addLines(qint64 bill, QString key) {
  QCoro::Task<OpenBill> t =
      SaleService().addBillItems(bill, kaveron::test::roundOf(Json{{"version", 1}, {"items", oneLine()}}), key);
  co_await std::move(t);
}
QCoro::Task<> settle(qint64 bill) {
  QCoro::Task<SaleResponse> t = SaleService().settleBill(
      bill, kaveron::test::settlementOf(Json{{"version", 1}, {"payment_method", "cash"}, {"amount_paid", 20000.0}}));
  co_await std::move(t);
}
QCoro::Task<> voidBill(qint64 bill) {
  QCoro::Task<> t = SaleService().voidOpenBill(bill);
  co_await std::move(t);
}
QCoro::Task<> addCustomer() {
  QCoro::Task<Customer> t = CustomerService().createCustomer("Sari", "081200001111");
  co_await std::move(t);
}
QCoro::Task<> confirmClaim() {
  QCoro::Task<> t = LoyaltyService().confirmRedemption(1);
  co_await std::move(t);
}

class ExactlyOnceTest : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    relay = std::make_unique<Relay>(server.port());
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(relay->url() + "/api/v1"));
    signInAs();
  }
  void TearDown() override {
    StandInFixture::TearDown();
    relay.reset();
  }

  int sales() {
    return server.state().write([&](devserver::StoreData& d) { return devserver::saleCount(d, slug); });
  }
  qint64 openedBill() {
    QCoro::Task<SaleResponse> t =
        SaleService().openBill(kaveron::test::billSaveOf(Json{{"order_name", "Meja 9"}, {"items", oneLine()}}));
    const qint64 id = runTask(std::move(t)).id;
    server.clearRecorded();
    return id;
  }
  int billLines(qint64 id) {
    return server.state().write([&](devserver::StoreData& d) {
      for (const auto& b : devserver::posTenant(d, slug).bills)
        if (b.id == id) return int(b.items.size());
      return -1;
    });
  }
  std::unique_ptr<Relay> relay;
};

struct Call {
  const char* name;
  const char* method;
  const char* pattern;  // as the stand-in records it
  const char* suffix;   // as the relay sees the path
  std::function<QCoro::Task<>(qint64 bill)> run;
};

std::vector<Call> mutatingCalls() {
  return {
      {"sale without a key", "POST", "/sales", "/sales", [](qint64) { return createSale({}); }},
      {"sale with a key", "POST", "/sales", "/sales",
       [](qint64 b) { return createSale(QStringLiteral("sale-%1").arg(b)); }},
      {"open bill", "POST", "/bills", "/bills", [](qint64) { return openBill(); }},
      {"add lines", "POST", "/bills/{id}/items", "/items", [](qint64 b) { return addLines(b, {}); }},
      {"settle", "POST", "/bills/{id}/settle", "/settle", [](qint64 b) { return settle(b); }},
      {"void", "POST", "/bills/{id}/void", "/void", [](qint64 b) { return voidBill(b); }},
      {"customer", "POST", "/customers", "/customers", [](qint64) { return addCustomer(); }},
      {"claim", "PUT", "/loyalty/redemptions/{id}/status", "/status", [](qint64) { return confirmClaim(); }},
  };
}

}  // namespace

TEST_F(ExactlyOnceTest, ClosedAfterTheServerAppliedItIsNeverSentTwice) {
  for (const Relay::Cut cut : {Relay::Cut::BeforeAnswer, Relay::Cut::AfterFirstByte}) {
    for (const Call& call : mutatingCalls()) {
      SCOPED_TRACE(std::string(call.name) +
                   (cut == Relay::Cut::BeforeAnswer ? " / before the answer" : " / after one byte"));
      const qint64 bill = openedBill();
      const int salesBefore = sales();
      relay->cut(call.method, call.suffix, cut, 1);
      bool threw = false;
      try {
        runTask(call.run(bill));
      } catch (const HttpError& e) {
        threw = true;
        EXPECT_TRUE(e.outcomeUnknown()) << e.text().toStdString();
        EXPECT_EQ(e.kind(), HttpError::Kind::Connection) << e.text().toStdString();
      }
      EXPECT_TRUE(threw) << "the cut answer cannot have been read";
      EXPECT_EQ(server.count(call.method, call.pattern), 1) << "sent once, never again by the network layer";
      const bool recordsSale = std::string(call.pattern) == "/sales" || std::string(call.suffix) == "/settle";
      EXPECT_EQ(sales(), salesBefore + (recordsSale ? 1 : 0)) << "exactly one effect";
    }
  }
}

TEST_F(ExactlyOnceTest, ClosedBeforeTheRequestReachedTheServerHasNoEffect) {
  for (const Call& call : mutatingCalls()) {
    SCOPED_TRACE(call.name);
    const qint64 bill = openedBill();
    const int salesBefore = sales();
    relay->cut(call.method, call.suffix, Relay::Cut::BeforeForward, 1);
    try {
      runTask(call.run(bill));
      ADD_FAILURE() << "answered without reaching the server";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::Connection) << e.text().toStdString();
    }
    EXPECT_EQ(server.count(call.method, call.pattern), 0);
    EXPECT_EQ(sales(), salesBefore);
  }
}

// Every mutating request carries a key of its own, and the same key on the
// client's resend after a token refresh: one sale after a 401 and a resend.
TEST_F(ExactlyOnceTest, AutomaticKeySurvivesTheRefreshResend) {
  const int salesBefore = sales();
  server.script("POST", "/sales", Fault::reply(401, Json{{"message", "Token has expired"}}), 1);
  runTask(createSale({}));
  EXPECT_EQ(sales(), salesBefore + 1);
  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_FALSE(posted[0].header("Idempotency-Key").empty());
  EXPECT_EQ(posted[0].header("Idempotency-Key"), posted[1].header("Idempotency-Key"));

  runTask(createSale({}));
  const auto all = server.requestsTo("POST", "/sales");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[2].header("Idempotency-Key"), all[0].header("Idempotency-Key")) << "one key per call";
  EXPECT_EQ(sales(), salesBefore + 2);
}

// The stand-in answers a repeated key with its first answer on every
// mutating route; a caller that sends a round again passes its own key.
TEST_F(ExactlyOnceTest, RepeatWithTheSameKeyGetsTheFirstAnswer) {
  const qint64 bill = openedBill();
  const Json body{{"version", 1}, {"items", oneLine()}};
  QCoro::Task<OpenBill> first = SaleService().addBillItems(bill, kaveron::test::roundOf(body), "round-1");
  const OpenBill a = runTask(std::move(first));
  QCoro::Task<OpenBill> second = SaleService().addBillItems(bill, kaveron::test::roundOf(body), "round-1");
  const OpenBill b = runTask(std::move(second));
  EXPECT_EQ(a.version, 2);
  EXPECT_EQ(b.version, 2);
  EXPECT_EQ(b.items.size(), 2) << "the lines were added once";
}

// A round whose answer was lost after the server applied it: its repeat
// under the same key is answered with the first outcome, the lines added
// once. A 409 on a repeat (a server that only checks the version) is a
// refusal like any other: the caller is told, nothing is read back as
// proof that the round landed (the bill's last lines could be another
// till's), and nothing is added again.
TEST_F(ExactlyOnceTest, AddLinesConflictAfterARepeatThatWasApplied) {
  for (const bool conflict : {false, true}) {
    SCOPED_TRACE(conflict ? "the repeat meets a version conflict" : "the repeat meets a server that keeps keys");
    const qint64 bill = openedBill();
    const Json round{{"version", 1}, {"items", oneLine()}};
    server.script("POST", "/bills/{id}/items", Fault::applyThenDrop(), 1);
    QCoro::Task<OpenBill> earlier = SaleService().addBillItems(bill, kaveron::test::roundOf(round), "round-1");
    EXPECT_THROW(runTask(std::move(earlier)), HttpError);
    ASSERT_EQ(billLines(bill), 2) << "the first send was applied";
    if (conflict)
      server.script("POST", "/bills/{id}/items",
                    Fault::reply(409, Json{{"message", "Bill sudah diubah dari perangkat lain."}}), 1);
    const int readsBefore = server.count("GET", "/bills/{id}");
    QCoro::Task<OpenBill> repeat = SaleService().addBillItems(bill, kaveron::test::roundOf(round), "round-1");
    if (conflict) {
      try {
        runTask(std::move(repeat));
        ADD_FAILURE() << "a conflict counted as applied";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.status(), 409);
      }
      EXPECT_EQ(server.count("GET", "/bills/{id}"), readsBefore) << "a refusal is not settled by a bill read";
    } else {
      const OpenBill b = runTask(std::move(repeat));
      EXPECT_EQ(b.version, 2);
      EXPECT_EQ(b.items.size(), 2);
    }
    EXPECT_EQ(billLines(bill), 2) << "the lines were added once";
  }
}
