/*
 * Checks how customers, payment methods, loyalty settings, applied vouchers and loyalty
 * redemptions are read from JSON. It also checks the values derived from them: points at an
 * outlet, a payment icon, fallback names, converted dates and unit labels. Wrong-typed strict
 * fields must throw JsonReadError. A few fields fall back quietly instead.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "models/applied_voucher.h"
#include "models/customer.h"
#include "models/loyalty_settings.h"
#include "models/payment_method.h"
#include "models/redemption.h"

namespace {

// outlet_points is kept only when it is a JSON integer that fits qint64. A real, text, null or an
// oversized number leaves it empty without failing the read, and pointsAtOutlet then falls back to
// total_points (40). Zero is a real value and gives 0, not the fallback.
TEST(CustomerRecordsTest, OutletPointsOnlyFromAnInteger) {
  struct Case {
    const char* value;
    std::optional<qint64> outletPoints;
    qint64 atOutlet;
  } cases[] = {
      {"12", 12, 12},
      {"12.0", std::nullopt, 40},
      {R"("12")", std::nullopt, 40},
      {"null", std::nullopt, 40},
      {"99999999999999999999999", std::nullopt, 40},
      {"18446744073709551615", std::nullopt, 40},
      {"0", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Customer customer =
        Customer::fromJson(Json::parse(std::string(R"({"id":1,"total_points":40,"outlet_points":)") + c.value + "}"));
    EXPECT_EQ(customer.outletPoints, c.outletPoints);
    EXPECT_EQ(customer.pointsAtOutlet(), c.atOutlet);
  }
  // With no keys, membershipLevel defaults to "bronze"; the three throws below show that
  // total_points, email and total_spent are strict.
  EXPECT_EQ(Customer::fromJson(Json::parse("{}")).membershipLevel, "bronze");
  EXPECT_THROW(Customer::fromJson(Json::parse(R"({"total_points":4.5})")), JsonReadError);
  EXPECT_THROW(Customer::fromJson(Json::parse(R"({"email":1})")), JsonReadError);
  EXPECT_THROW(Customer::fromJson(Json::parse(R"({"total_spent":"1"})")), JsonReadError);
}

// The icon is chosen from the code regardless of letter case. is_cash true overrides a QR-looking
// code to cash, and an unmatched code gives generic.
TEST(CustomerRecordsTest, PaymentMethodIcons) {
  using Icon = PaymentMethod::Icon;
  struct Case {
    const char* method;
    Icon icon;
  } cases[] = {
      {R"({"code":"TUNAI"})", Icon::cash},
      {R"({"code":"QRIS_BCA"})", Icon::qrCode},
      {R"({"code":"bca_va"})", Icon::bank},
      {R"({"code":"kartu"})", Icon::card},
      {R"({"code":"qris","is_cash":true})", Icon::cash},
      {R"({"code":"gopay"})", Icon::wallet},
      {R"({"code":"debit_qr"})", Icon::qrCode},
      {R"({"code":"voucher_x"})", Icon::generic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(PaymentMethod::fromJson(Json::parse(c.method)).icon(), c.icon);
  }
  // A real id such as 2.7 is accepted while a text id throws. name defaults to "-" and isActive to
  // true.
  const PaymentMethod m = PaymentMethod::fromJson(Json::parse(R"({"id":2.7})"));
  EXPECT_EQ(m.name, "-");
  EXPECT_TRUE(m.isActive);
  EXPECT_THROW(PaymentMethod::fromJson(Json::parse(R"({"id":"2"})")), JsonReadError);
}

TEST(CustomerRecordsTest, LoyaltySettingsTypes) {
  // With keys missing, loyaltyType is "point" and isActive is false. amount_per_point may be a
  // real, but stamp_target must be a JSON integer.
  const LoyaltySettings s = LoyaltySettings::fromJson(Json::parse(R"({"id":1,"amount_per_point":1000.5})"));
  EXPECT_EQ(s.loyaltyType, "point");
  EXPECT_FALSE(s.isActive);
  EXPECT_THROW(LoyaltySettings::fromJson(Json::parse(R"({"stamp_target":10.0})")), JsonReadError);
  EXPECT_THROW(LoyaltySettings::fromJson(Json::parse(R"({"amount_per_point":"1"})")), JsonReadError);
}

// When "data" is null, not an object, or has no usable customer_voucher, the result keeps the
// typed code, a discount of 0 and an empty name. A valid customer_voucher code replaces the typed
// one.
TEST(CustomerRecordsTest, VoucherFromValidation) {
  struct Case {
    const char* name;
    const char* data;  // nullptr: no "data"
    const char* code;
    double discount;
    const char* voucherName;
  } cases[] = {
      {"full reply", R"({"discount":5000,"customer_voucher":{"code":"HEMAT-7","voucher":{"name":"Hemat"}}})", "HEMAT-7",
       5000, "Hemat"},
      {"no customer_voucher", R"({"discount":2500.5})", "HEMAT", 2500.5, ""},
      {"code not text", R"({"customer_voucher":{"code":7}})", "HEMAT", 0, ""},
      {"not an object", R"([1])", "HEMAT", 0, ""},
      {"missing", nullptr, "HEMAT", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The placeholder Json keeps data alive for the whole loop body; its address is passed only
    // when the case has data.
    const Json data = c.data ? Json::parse(c.data) : Json();
    const AppliedVoucher v = AppliedVoucher::fromValidateResponse(c.data ? &data : nullptr, "HEMAT");
    EXPECT_EQ(v.code, c.code);
    EXPECT_DOUBLE_EQ(v.discount, c.discount);
    EXPECT_EQ(v.name, c.voucherName);
  }
  // A text discount is not quietly replaced with 0; it fails the read.
  const Json bad = Json::parse(R"({"discount":"5000"})");
  EXPECT_THROW(AppliedVoucher::fromValidateResponse(&bad, "X"), JsonReadError);
}

// A blank customer name becomes "Pelanggan", but a non-blank one is kept untrimmed. The reward
// name is trimmed, falls back to the nested product's trimmed name, and then to "Reward".
TEST(CustomerRecordsTest, RedemptionNamesAndDates) {
  struct Case {
    const char* name;
    const char* claim;
    const char* customer;
    const char* reward;
  } cases[] = {
      {"blank customer", R"({"customer":{"name":"   "}})", "Pelanggan", "Reward"},
      {"product name behind blank reward", R"({"reward_product":{"name":" ","product":{"name":" Kopi "}}})",
       "Pelanggan", "Kopi"},
      {"own reward name trimmed", R"({"customer":{"name":" Ani "},"reward_product":{"name":" Donat "}})", " Ani ",
       "Donat"},
      {"neither", R"({"reward_product":{}})", "Pelanggan", "Reward"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Redemption r = Redemption::fromJson(Json::parse(c.claim));
    EXPECT_EQ(r.customerName, c.customer);
    EXPECT_EQ(r.rewardName, c.reward);
  }

  // id 5.9 reads as 5 and a numeric redeemed_at of 0 leaves redeemedAt absent. A Z-suffixed
  // created_at keeps its instant but is held as local time.
  const Redemption r = Redemption::fromJson(Json::parse(
      R"({"id":5.9,"points_used":100,"redeemed_at":0,"created_at":"2026-03-01T10:00:00Z",
          "reward_product":{"reward_type":"stamp","stock":0}})"));
  EXPECT_EQ(r.id, 5);
  EXPECT_FALSE(r.redeemedAt);
  ASSERT_TRUE(r.createdAt);
  EXPECT_EQ(r.createdAt->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc()));
  EXPECT_EQ(r.createdAt->timeSpec(), Qt::LocalTime);
  EXPECT_TRUE(r.isPending());
  EXPECT_TRUE(r.isStamp());
  EXPECT_EQ(r.unitLabel(), "stamp");
  EXPECT_TRUE(r.rewardSoldOut());
  EXPECT_FALSE(Redemption::fromJson(Json::parse(R"({"reward_product":{"stock":null}})")).rewardSoldOut());
  EXPECT_EQ(Redemption::fromJson(Json::parse("{}")).unitLabel(), "poin");

  // Each of these fails the whole redemption: a text id, a text customer or nested product where
  // an object is read, an id too large to truncate, and a text customer_id.
  for (const char* failing : {R"({"id":"5"})", R"({"customer":"Budi"})", R"({"reward_product":{"product":"Kopi"}})",
                              R"({"id":1e300})", R"({"customer_id":"2"})"}) {
    SCOPED_TRACE(failing);
    EXPECT_THROW(Redemption::fromJson(Json::parse(failing)), JsonReadError);
  }
}

}  // namespace
