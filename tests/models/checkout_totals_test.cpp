/*
 * Checks PercentInput::parse, which turns the typed text of a percent into a number or refuses it.
 * Also checks CheckoutTotals::of, which derives the whole-cart discount and the bill-aware, grand
 * and payable totals from a cart total (or a list of cart lines), an item count and a Choices
 * struct. The tables trace worked numbers through capping, voucher subtraction and the single
 * rounding of the payable total.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/checkout_totals.h"
#include "models/percent_input.h"

namespace {

// Accepted input is digits with at most one decimal mark (comma or dot) and surrounding spaces
// trimmed. The mark may come first, as in ",5". Values above 100 pass here because capping is left
// to CheckoutTotals. Signs, exponents, inf/nan, a second mark, "%" or a bare mark are refused.
TEST(PercentInputTest, ReadsOneDecimalMarkAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"12,5", 12.5},
      {"12.5", 12.5},
      {"20", 20},
      {" 7 ", 7},
      {"150", 150},
      {"0", 0},
      {",5", 0.5},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"-5", std::nullopt},
      {"1e3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12%", std::nullopt},
      {",", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = PercentInput::parse(QString::fromUtf8(c.text));
    // Presence is asserted first so *c.expected is only read when it holds a value.
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
      EXPECT_DOUBLE_EQ(*read, *c.expected);
    }
  }
}

// The whole-cart discount is capped (100 %, the cart total) both on screen
// and in what is sent, and it is whole rupiah.
TEST(CheckoutTotalsTest, WholeCartDiscountIsCappedAndWhole) {
  // A NaN discount value must produce no discount rather than spread NaN into the totals.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double cart;
    DiscountType type;
    double value;
    double discount;
    double grand;
  } cases[] = {
      {"20 % of Rp50.000", 50000, DiscountType::percent, 20, 10000, 40000},
      {"150 % is 100 %", 10000, DiscountType::percent, 150, 10000, 0},
      {"12,5 % reads 12.5", 10000, DiscountType::percent, 12.5, 1250, 8750},
      {"12,5 % of an odd total rounds", 10001, DiscountType::percent, 12.5, 1250, 8751},
      {"an amount above the total is the total", 10000, DiscountType::nominal, 25000, 10000, 0},
      {"an amount below it stays", 10000, DiscountType::nominal, 2500, 2500, 7500},
      {"zero is none", 10000, DiscountType::percent, 0, 0, 10000},
      {"negative is none", 10000, DiscountType::nominal, -50, 0, 10000},
      {"not a number is none", 10000, DiscountType::percent, nan, 0, 10000},
      {"an empty cart", 0, DiscountType::nominal, 5000, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutTotals::Choices choices;
    choices.discountType = c.type;
    choices.discountValue = c.value;
    // The rounding case works out as 12.5 % of 10001 = 1250.125, which becomes 1250 and leaves a
    // grand total of 8751. With no voucher or bill, payableTotal equals grandTotal.
    const CheckoutTotals t = CheckoutTotals::of(c.cart, 1, choices);
    EXPECT_DOUBLE_EQ(t.globalDiscountAmount, c.discount);
    EXPECT_DOUBLE_EQ(t.grandTotal, c.grand);
    EXPECT_DOUBLE_EQ(t.payableTotal, c.grand);
  }
}

// The payable total is rounded once: the payment page's pre-fill, change and
// pay check all use it, so paying exactly what it shows is enough.
TEST(CheckoutTotalsTest, PayableTotalIsRoundedOnceAfterVoucherAndBill) {
  // billAware is the cart total plus the bill total only in bill mode. The voucher is capped at
  // billAware (5000 against 4000 takes 4000). Payable is billAware minus the voucher, rounded
  // once: 20000.5 gives 20001, 20000.4 gives 20000 and 40000.25 gives 40000.
  struct Case {
    const char* name;
    double cart;
    double voucher;
    bool billMode;
    double billTotal;
    double billAware;
    double payable;
    double voucherTaken;  // what the cart page shows the voucher take off
  } cases[] = {
      {"a fractional cart total", 20000.5, 0, false, 0, 20000.5, 20001, 0},
      {"just below one half", 20000.4, 0, false, 0, 20000.4, 20000, 0},
      {"a voucher taken off", 40000, 5000, false, 0, 40000, 35000, 5000},
      {"a voucher above the total", 4000, 5000, false, 0, 4000, 0, 4000},
      {"bill mode adds the bill", 10000, 0, true, 30000.25, 40000.25, 40000, 0},
      {"a voucher off the bill and its new lines", 10000, 5000, true, 30000, 40000, 35000, 5000},
      // Outside bill mode a bill total left over counts for nothing.
      {"a bill total outside bill mode", 10000, 0, false, 30000, 10000, 10000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutTotals::Choices choices;
    choices.voucherDiscount = c.voucher;
    choices.billMode = c.billMode;
    choices.billTotal = c.billTotal;
    const CheckoutTotals t = CheckoutTotals::of(c.cart, 2, choices);
    EXPECT_DOUBLE_EQ(t.billAwareTotal, c.billAware);
    EXPECT_DOUBLE_EQ(t.payableTotal, c.payable);
    EXPECT_DOUBLE_EQ(t.voucherDiscount, c.voucherTaken);
    // A bill total passed outside bill mode is reported as 0 as well as left out of the sums.
    EXPECT_DOUBLE_EQ(t.billTotal, c.billMode ? c.billTotal : 0.0);
    // payableTotal must always be a whole number after the rounding.
    EXPECT_EQ(std::floor(t.payableTotal), t.payableTotal);
  }
  // Bill mode has no whole-cart discount.
  CheckoutTotals::Choices bill;
  bill.billMode = true;
  bill.discountType = DiscountType::percent;
  bill.discountValue = 50;
  // In bill mode the discount choices are ignored, so 50 % still gives a discount of 0.
  EXPECT_DOUBLE_EQ(CheckoutTotals::of(10000, 1, bill).globalDiscountAmount, 0);
}

// Line a is (15000 + 3000 modifier) × 2 = 36000 and line b is 8000 at 50 % = 4000, so the cart is
// 40000. The item count adds the quantities, 2 for a and 1 for b, which keeps its default.
TEST(CheckoutTotalsTest, SumsTheLinesOfACart) {
  CartItem a;
  a.product.id = 1;
  a.product.sellPrice = 15000;
  a.quantity = 2;
  a.modifiers = {SelectedModifier{1, "Keju", 3000, 1}};
  CartItem b;
  b.product.id = 2;
  b.product.sellPrice = 8000;
  b.discountType = DiscountType::percent;
  b.discountValue = 50;
  const CheckoutTotals t = CheckoutTotals::of(QList<CartItem>{a, b}, {});
  EXPECT_DOUBLE_EQ(t.cartTotal, 36000 + 4000);
  EXPECT_EQ(t.itemCount, 3);
}

}  // namespace
