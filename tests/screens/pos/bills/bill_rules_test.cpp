#include <gtest/gtest.h>

#include <QDateTime>

#include <stdexcept>

#include "models/checkout_totals.h"
#include "screens/pos/bills/attempt_key.h"
#include "screens/pos/bills/bill_rules.h"
#include "services/http/http_error.h"
#include "services/http/request_fate.h"
#include "support/checkout_fakes.h"

namespace {

struct SaveCase {
  const char* name;
  DiscountType type;
  double value;
  QString billName;
  QString guests;
  bool customer;
  const char* body;  // the whole body, keys in order
};

TEST(BillRules, SaveBodyTakesOnlyTheKeysThatHoldSomething) {
  const SaveCase cases[] = {
      {"10 % of Rp100.000", DiscountType::percent, 10, "", "", false,
       R"({"discount_amount":10000.0,"discount_type":"percent","discount_value":10.0,"items":[{"product_id":2,"quantity":1,"discount":0.0}]})"},
      {"a flat discount", DiscountType::nominal, 5000, "", "", false,
       R"({"discount_amount":5000.0,"discount_type":"flat","discount_value":5000.0,"items":[{"product_id":2,"quantity":1,"discount":0.0}]})"},
      {"no discount, no keys", DiscountType::percent, 0, "", "", false,
       R"({"items":[{"product_id":2,"quantity":1,"discount":0.0}]})"},
      {"guest count 0 sends none", DiscountType::nominal, 0, "Meja 4", "0", false,
       R"({"order_name":"Meja 4","items":[{"product_id":2,"quantity":1,"discount":0.0}]})"},
      {"guest count 2.5 sends none", DiscountType::nominal, 0, "Meja 4", "2.5", false,
       R"({"order_name":"Meja 4","items":[{"product_id":2,"quantity":1,"discount":0.0}]})"},
      {"a whole guest count, trimmed name", DiscountType::nominal, 0, "  Pak Joko ", " 3 ", false,
       R"({"order_name":"Pak Joko","guest_count":3,"items":[{"product_id":2,"quantity":1,"discount":0.0}]})"},
      {"an empty name sends no order_name", DiscountType::nominal, 0, "   ", "2", true,
       R"({"customer_id":7,"guest_count":2,"items":[{"product_id":2,"quantity":1,"discount":0.0}]})"},
  };
  const QList<CartItem> cart{demoLine(2, 100000)};
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutTotals::Choices choices;
    choices.discountType = c.type;
    choices.discountValue = c.value;
    const double amount = CheckoutTotals::of(cart, choices).globalDiscountAmount;
    std::optional<Customer> customer;
    if (c.customer) {
      customer = Customer{};
      customer->id = 7;
    }
    const Json body = BillRules::saveBody(cart, customer, BillRules::billInfo(c.billName, c.guests), c.type, c.value, amount);
    EXPECT_EQ(body.dump(), c.body);
  }
}

TEST(BillRules, RoundAndSettleBodiesCarryTheVersion) {
  const QList<CartItem> cart{demoLine(2, 15000, 2), demoLine(5, 8000)};
  EXPECT_EQ(BillRules::addItemsBody(4, cart).dump(),
            R"({"version":4,"items":[{"product_id":2,"quantity":2,"discount":0.0},{"product_id":5,"quantity":1,"discount":0.0}]})");

  const PaymentResult cash{QStringLiteral("cash"), 50000, std::nullopt};
  EXPECT_EQ(BillRules::settleBody(5, cash, std::nullopt, std::nullopt).dump(),
            R"({"version":5,"payment_method":"cash","amount_paid":50000.0})");
  const AppliedVoucher voucher{QStringLiteral("GRATIS5K"), 5000, QString()};
  EXPECT_EQ(BillRules::settleBody(5, cash, QStringLiteral("stamp"), voucher).dump(),
            R"({"version":5,"payment_method":"cash","amount_paid":50000.0,"loyalty_type":"stamp","voucher_code":"GRATIS5K"})");

  // The settlement's key follows the bill, version and choices, not the payment typed again.
  const PaymentResult qris{QStringLiteral("qris"), 45000, std::nullopt};
  EXPECT_EQ(BillRules::settleFingerprint(1, BillRules::settleBody(5, cash, std::nullopt, std::nullopt)),
            BillRules::settleFingerprint(1, BillRules::settleBody(5, qris, std::nullopt, std::nullopt)));
  EXPECT_NE(BillRules::settleFingerprint(1, BillRules::settleBody(5, cash, std::nullopt, std::nullopt)),
            BillRules::settleFingerprint(1, BillRules::settleBody(6, cash, std::nullopt, std::nullopt)));
  EXPECT_NE(BillRules::settleFingerprint(1, BillRules::settleBody(5, cash, std::nullopt, std::nullopt)),
            BillRules::settleFingerprint(2, BillRules::settleBody(5, cash, std::nullopt, std::nullopt)));
}

TEST(BillRules, ElapsedTimeInMinutesAndHours) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00Z"), Qt::ISODate);
  struct Case {
    std::optional<qint64> secondsAgo;
    const char* text;
  };
  const Case cases[] = {
      {std::nullopt, ""},  {30, "baru saja"},     {59, "baru saja"},  {60, "1m"},        {59 * 60, "59m"},
      {90 * 60, "1j 30m"}, {120 * 60, "2j"},      {125 * 60, "2j 5m"}, {-300, "baru saja"},  // a clock ahead of ours
      {26 * 3600 + 59, "26j"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<QDateTime> opened;
    if (c.secondsAgo) opened = now.addSecs(-*c.secondsAgo);
    EXPECT_EQ(BillRules::elapsedFrom(opened, now), c.text);
  }
}

TEST(BillRules, TheCardCountsPiecesTheBannerCountsLines) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00Z"), Qt::ISODate);
  OpenBill bill;
  for (int i = 0; i < 3; ++i) {
    SaleItemResponse line;
    line.productName = QStringLiteral("Produk %1").arg(i);
    line.quantity = 2;
    bill.items.append(line);
  }
  bill.grandTotal = 45000;
  EXPECT_EQ(BillRules::cardSubtitle(bill, now), "6 item");
  bill.openedAt = now.addSecs(-90 * 60);
  EXPECT_EQ(BillRules::cardSubtitle(bill, now), "6 item • 1j 30m");
  EXPECT_EQ(BillRules::bannerSubtitle(bill.items.size(), bill.grandTotal), "3 item terkirim • Rp45.000");
  EXPECT_EQ(BillRules::bannerTitle(QStringLiteral("Meja 4")), "Bill: Meja 4");
  EXPECT_EQ(BillRules::bannerTitle(std::nullopt), "Bill: -");
  EXPECT_EQ(BillRules::bannerTitle(QString()), "Bill: -");
}

TEST(BillRules, FailureTextsAndLostAnswers) {
  HttpResponse withMessage;
  withMessage.status = 409;
  withMessage.body = Json{{"message", "Bill sudah diubah"}};
  HttpResponse withoutMessage;
  withoutMessage.status = 500;
  withoutMessage.body = Json{{"message", 12}};
  const HttpError conflict(HttpError::Kind::BadResponse, {}, withMessage, QStringLiteral("409"));
  const HttpError bare(HttpError::Kind::BadResponse, {}, withoutMessage, QStringLiteral("500"));
  HttpError timeout(HttpError::Kind::Timeout, {}, std::nullopt, QStringLiteral("timed out"));
  timeout.setOutcomeUnknown(true);
  const HttpError refused(HttpError::Kind::Connection, {}, std::nullopt, QStringLiteral("refused"));
  const std::runtime_error other("unreadable");
  const QString fixed = QStringLiteral("Gagal menambah pesanan");

  EXPECT_EQ(BillRules::failureText(conflict, fixed), "Bill sudah diubah");
  EXPECT_EQ(BillRules::failureText(bare, fixed), fixed);
  EXPECT_EQ(BillRules::failureText(timeout, fixed), fixed);
  EXPECT_EQ(BillRules::failureText(other, fixed), "Terjadi kesalahan");

  EXPECT_EQ(RequestFate::of(timeout), RequestFate::Kind::Uncertain);
  EXPECT_EQ(RequestFate::of(refused), RequestFate::Kind::NotApplied);  // it never reached the server
  EXPECT_EQ(RequestFate::of(conflict), RequestFate::Kind::NotApplied);
  EXPECT_EQ(RequestFate::of(bare), RequestFate::Kind::Uncertain);
  EXPECT_EQ(RequestFate::of(other), RequestFate::Kind::Uncertain);
}

TEST(BillRules, AReadBillHoldsTheRoundWhenItMovedPastAndGainedTheLines) {
  auto bill = [](qint64 version, int lines) {
    OpenBill b;
    b.version = version;
    for (int i = 0; i < lines; ++i) b.items.append(SaleItemResponse{});
    return b;
  };
  struct Case {
    const char* name;
    OpenBill reread;
    bool applied;
  };
  // Sent: two lines at version 3 to a bill of one line.
  const Case cases[] = {
      {"moved on and holds them", bill(4, 3), true},
      {"moved on twice, ours among them", bill(5, 4), true},
      {"unchanged", bill(3, 1), false},
      {"moved on by a round too small", bill(4, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BillRules::roundApplied(3, 1, 2, c.reread), c.applied);
  }
  EXPECT_FALSE(BillRules::roundApplied(3, 1, 0, bill(4, 1)));
}

TEST(AttemptKey, AnUncertainAttemptKeepsItsKeyAndFirstRequestUntilTheTransactionChanges) {
  AttemptKey<Json> keys;
  const QByteArray a = AttemptKey<Json>::fingerprintOf("cart a");
  const QByteArray b = AttemptKey<Json>::fingerprintOf("cart b");
  const auto first = keys.attemptFor(a, Json{{"amount_paid", 50000}});
  EXPECT_FALSE(first.key.isEmpty());
  keys.conclude(RequestFate::Kind::Uncertain);
  // The retry of the same cart, another amount typed: the first request again.
  const auto retry = keys.attemptFor(a, Json{{"amount_paid", 100000}});
  EXPECT_EQ(retry.key, first.key);
  EXPECT_EQ(retry.request, first.request);
  keys.follow(a);
  EXPECT_TRUE(keys.isOpen()) << "the same transaction";
  keys.follow(b);
  EXPECT_FALSE(keys.isOpen()) << "another cart ends the attempt";
  EXPECT_NE(keys.attemptFor(a, Json::object()).key, first.key) << "even when the first cart comes back";

  // A refusal after an uncertain try leaves the attempt uncertain: the
  // earlier try may still land.
  const QString open = keys.attemptFor(a, Json::object()).key;
  keys.conclude(RequestFate::Kind::Uncertain);
  EXPECT_EQ(keys.conclude(RequestFate::Kind::NotApplied), RequestFate::Kind::Uncertain);
  EXPECT_EQ(keys.attemptFor(a, Json::object()).key, open);
  keys.reset();

  for (const RequestFate::Kind settled : {RequestFate::Kind::Applied, RequestFate::Kind::NotApplied}) {
    const QString key = keys.attemptFor(b, Json::object()).key;
    keys.conclude(settled);
    EXPECT_FALSE(keys.isOpen());
    EXPECT_NE(keys.attemptFor(b, Json::object()).key, key);
    keys.reset();
  }
}

}  // namespace
