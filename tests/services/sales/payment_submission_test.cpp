// The one road a payment takes, without a screen: one request at a time, one
// attempt at a time, its key and first body kept across a try in doubt and
// ended only by an answer that settles it, by abandon, or by its age.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

#include "idempotency_cache.h"
#include "pos_store.h"
#include "services/http/http_error.h"
#include "services/sales/payment_submission.h"
#include "services/sales/payments_in_flight.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using kaveron::test::runTask;
using namespace std::chrono_literals;

namespace {

CreateSaleRequest saleOf(double paid, QString method = QStringLiteral("cash"), int product = 2) {
  CreateSaleRequest r;
  r.paymentMethod = std::move(method);
  r.amountPaid = paid;
  r.items = {Json{{"product_id", product}, {"quantity", 1}, {"discount", 0.0}}};
  return r;
}

class PaymentSubmissionTest : public StandInFixture {
 protected:
  int sales() {
    return server.state().write([&](devserver::StoreData& d) { return devserver::saleCount(d, slug); });
  }
  PaymentOutcome sell(CreateSaleRequest request) {
    return runTask(submission.sale(std::move(request), PaymentShown{}));
  }
  std::string key(size_t i) const { return server.requestsTo("POST", "/sales")[i].header("Idempotency-Key"); }

  SaleService service;
  PaymentSubmission submission{&service};
};

// The transaction is the lines and the choices: the payment and the bill's
// version are the first try's to repeat, not to change.
TEST_F(PaymentSubmissionTest, WhatMakesTheSameTransaction) {
  const QByteArray cash = PaymentSubmission::transactionOf(saleOf(100000), 0);
  EXPECT_EQ(PaymentSubmission::transactionOf(saleOf(15000, QStringLiteral("qris")), 0), cash);
  EXPECT_NE(PaymentSubmission::transactionOf(saleOf(100000, QStringLiteral("cash"), 3), 0), cash);
  AddBillItemsRequest round{4, {Json{{"product_id", 2}, {"quantity", 1}}}};
  const QByteArray atFour = PaymentSubmission::transactionOf(round, 7);
  round.version = 5;
  EXPECT_EQ(PaymentSubmission::transactionOf(round, 7), atFour);
  EXPECT_NE(PaymentSubmission::transactionOf(round, 8), atFour) << "another bill";
  SettleBillRequest settle{4, QStringLiteral("cash"), 50000, std::nullopt, std::nullopt};
  const QByteArray paid = PaymentSubmission::transactionOf(settle, 7);
  settle.amountPaid = 60000;
  settle.version = 6;
  EXPECT_EQ(PaymentSubmission::transactionOf(settle, 7), paid);
  settle.loyaltyType = QStringLiteral("point");
  EXPECT_NE(PaymentSubmission::transactionOf(settle, 7), paid);
}

// A try in doubt keeps the attempt: the next try of the same transaction,
// whatever payment it carries, is the first body under the first key. A
// refusal after it (the first still being processed) keeps it too and says
// so. Abandon ends it, and past its age the next try sends nothing and says
// it ended.
TEST_F(PaymentSubmissionTest, AnAttemptInDoubtLivesUntilSettledAbandonedOrOld) {
  const int before = sales();
  server.script("POST", "/sales", Fault::applyThenReply(502, Json::object()), 1);
  EXPECT_EQ(sell(saleOf(100000)).kind, PaymentOutcome::Kind::Uncertain);
  ASSERT_NE(submission.uncertainAttempt(PaymentAction::Sale), nullptr);

  server.script("POST", "/sales", Fault::reply(409, Json{{"message", devserver::IdempotencyCache::kInFlightText}}), 1);
  const PaymentOutcome refused = sell(saleOf(15000, QStringLiteral("qris")));
  EXPECT_EQ(refused.kind, PaymentOutcome::Kind::Refused);
  EXPECT_TRUE(refused.earlierMayStand);
  EXPECT_EQ(refused.message, QString::fromUtf8(devserver::IdempotencyCache::kInFlightText) + QStringLiteral("\n") +
                                 PaymentSubmission::earlierMayStandText(PaymentAction::Sale));
  ASSERT_NE(submission.attempt(), nullptr);

  const PaymentOutcome replayed = sell(saleOf(15000, QStringLiteral("qris")));
  ASSERT_EQ(replayed.kind, PaymentOutcome::Kind::Recorded);
  EXPECT_DOUBLE_EQ(replayed.sale->amountPaid, 100000) << "the first body, word for word";
  EXPECT_EQ(sales(), before + 1);
  const auto sent = server.requestsTo("POST", "/sales");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].body, sent[0].body);
  EXPECT_EQ(key(2), key(0));
  EXPECT_EQ(submission.attempt(), nullptr) << "a recorded sale ends it";

  // Abandoned on purpose: a new key, a sale of its own.
  server.script("POST", "/sales", Fault::applyThenDrop(), 1);
  EXPECT_EQ(sell(saleOf(20000)).kind, PaymentOutcome::Kind::Uncertain);
  submission.abandon();
  EXPECT_EQ(sell(saleOf(20000)).kind, PaymentOutcome::Kind::Recorded);
  EXPECT_NE(key(4), key(3));
  EXPECT_EQ(sales(), before + 3);

  // Past its age: the next try sends nothing and tells it ended; then a new key.
  QDateTime now = QDateTime::currentDateTimeUtc();
  submission.setClock([&] { return now; });
  server.script("POST", "/sales", Fault::reply(503, Json::object()), 1);
  EXPECT_EQ(sell(saleOf(20000)).kind, PaymentOutcome::Kind::Uncertain);
  now = now.addSecs(std::chrono::seconds(PaymentSubmission::kMaxAge).count() + 5);
  EXPECT_NE(submission.attempt(), nullptr) << "never ended by itself, unseen";
  const size_t sentBefore = server.requestsTo("POST", "/sales").size();
  const PaymentOutcome aged = sell(saleOf(20000));
  EXPECT_EQ(aged.kind, PaymentOutcome::Kind::AgedOut);
  EXPECT_EQ(aged.openAction, PaymentAction::Sale);
  EXPECT_EQ(server.requestsTo("POST", "/sales").size(), sentBefore);
  EXPECT_EQ(submission.attempt(), nullptr);
  EXPECT_EQ(sell(saleOf(20000)).kind, PaymentOutcome::Kind::Recorded);
  EXPECT_NE(key(sentBefore), key(sentBefore - 1));
}

// One road at a time for one cart: while an attempt is open, a try of
// another road or another transaction sends nothing and answers AskFirst,
// naming the open attempt, until the cashier ends it.
TEST_F(PaymentSubmissionTest, AnotherTransactionWaitsForTheCashiersWord) {
  server.script("POST", "/sales", Fault::reply(504, Json::object()), 1);
  ASSERT_EQ(sell(saleOf(20000)).kind, PaymentOutcome::Kind::Uncertain);
  const int posts = server.count("POST", "/sales") + server.count("POST", "/bills");
  OpenBillRequest bill;
  bill.items = {Json{{"product_id", 2}, {"quantity", 1}, {"discount", 0.0}}};
  const PaymentOutcome other[] = {
      sell(saleOf(20000, QStringLiteral("cash"), 3)),
      runTask(submission.billSave(bill, PaymentShown{})),
  };
  for (const PaymentOutcome& o : other) {
    EXPECT_EQ(o.kind, PaymentOutcome::Kind::AskFirst);
    EXPECT_EQ(o.openAction, PaymentAction::Sale);
  }
  EXPECT_TRUE(submission.wouldAsk(PaymentAction::BillSave, 0));
  EXPECT_EQ(server.count("POST", "/sales") + server.count("POST", "/bills"), posts) << "nothing sent";
  submission.abandon();
  EXPECT_FALSE(submission.wouldAsk(PaymentAction::BillSave, 0));
  EXPECT_EQ(runTask(submission.billSave(bill, PaymentShown{})).kind, PaymentOutcome::Kind::Recorded);
}

// What a failed try says: the faults the network names in the words the
// rest of the program uses, the server's own message, and "Terjadi
// kesalahan" (for a sale) or the road's text only for what nothing names.
TEST(PaymentFailureText, NamesWhatCanBeNamed) {
  HttpRequest request;
  request.path = QStringLiteral("/sales");
  const auto transport = [&](HttpError::Kind kind, const char* text) {
    return HttpError(kind, request, std::nullopt, text);
  };
  HttpResponse refused;
  refused.status = 422;
  refused.body = Json{{"message", "Stok tidak cukup"}};
  HttpResponse bare;
  bare.status = 403;
  bare.body = Json::object();
  const struct {
    const char* name;
    HttpError error;
    const char* sale;
    const char* round;
  } cases[] = {
      {"certificate", transport(HttpError::Kind::Connection, HttpFault::kUntrustedCertificate),
       HttpFault::kUntrustedCertificate, HttpFault::kUntrustedCertificate},
      {"refused", transport(HttpError::Kind::Connection, HttpFault::kRefused), HttpFault::kRefused, HttpFault::kRefused},
      {"name not found", transport(HttpError::Kind::Connection, HttpFault::kHostNotFound), HttpFault::kHostNotFound,
       HttpFault::kHostNotFound},
      {"time-out", transport(HttpError::Kind::Timeout, HttpFault::kTimeout), HttpFault::kTimeout, HttpFault::kTimeout},
      {"unreadable", HttpError::invalidResponse(request, QStringLiteral("Invalid sale response: data is null")),
       "Terjadi kesalahan", "Gagal menambah pesanan"},
      {"cancelled", transport(HttpError::Kind::Cancelled, ""), "Terjadi kesalahan", "Gagal menambah pesanan"},
      {"server's message", HttpError(HttpError::Kind::BadResponse, request, refused, "422"), "Stok tidak cukup",
       "Stok tidak cukup"},
      {"no message", HttpError(HttpError::Kind::BadResponse, request, bare, "403"), "Gagal menambah pesanan",
       "Gagal menambah pesanan"},
  };
  const QString fixed = QStringLiteral("Gagal menambah pesanan");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PaymentSubmission::failureText(c.error, PaymentAction::Sale, fixed), QString::fromUtf8(c.sale));
    EXPECT_EQ(PaymentSubmission::failureText(c.error, PaymentAction::Round, fixed), QString::fromUtf8(c.round));
  }
  EXPECT_EQ(PaymentSubmission::failureText(std::runtime_error("x"), PaymentAction::Round, fixed), "Terjadi kesalahan");
}

// One request at a time, counted for the shell while it is out.
TEST_F(PaymentSubmissionTest, OneRequestAtATimeCountedWhileOut) {
  server.script("POST", "/sales", Fault::delay(800ms), 1);
  QSignalSpy busy(&submission, &PaymentSubmission::busyChanged);
  QCoro::Task<PaymentOutcome> first = submission.sale(saleOf(20000), PaymentShown{});
  EXPECT_TRUE(submission.isBusy());
  EXPECT_EQ(PaymentsInFlight::instance().count(), 1);
  EXPECT_EQ(sell(saleOf(20000)).kind, PaymentOutcome::Kind::Busy);
  EXPECT_EQ(runTask(submission.voidBill(1)).kind, PaymentOutcome::Kind::Busy);
  EXPECT_FALSE(runTask(PaymentsInFlight::instance().settle(100ms))) << "a wait for it is bounded";
  EXPECT_EQ(PaymentsInFlight::instance().count(), 1);
  EXPECT_TRUE(runTask(PaymentsInFlight::instance().settle(5s)));
  EXPECT_EQ(runTask(std::move(first)).kind, PaymentOutcome::Kind::Recorded);
  EXPECT_EQ(PaymentsInFlight::instance().count(), 0);
  EXPECT_EQ(busy.count(), 2);
  EXPECT_EQ(server.count("POST", "/sales"), 1);
}

}  // namespace
