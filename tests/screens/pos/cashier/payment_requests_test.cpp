/*
 * Checks the JSON bodies PaymentRequests builds from a Cart: the open-bill save, a round added to
 * a bill, the settlement of a bill and a direct sale. Each body is compared as the exact dumped
 * string, so the test covers both which keys appear and their order. Keys with nothing in them are
 * left out.
 */
#include <gtest/gtest.h>

#include "screens/pos/bills/bill_rules.h"
#include "screens/pos/cashier/cart.h"
#include "screens/pos/cashier/payment_requests.h"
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

TEST(PaymentRequests, ABillSaveTakesOnlyTheKeysThatHoldSomething) {
  // On a 100000 line, 10 % gives a discount_amount of 10000, a nominal discount goes out as
  // "flat", and a zero discount drops all three discount keys. Only a positive whole guest count
  // is sent, after trimming, and a name that trims to empty sends no order_name.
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
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Cart cart;
    // One piece at 100000, so a percent discount reads directly as its amount.
    cart.add(demoLine(2, 100000));
    cart.setGlobalDiscount(c.type, c.value);
    if (c.customer) {
      Customer customer;
      customer.id = 7;
      cart.setCustomer(customer);
    }
    // totals(false, 0) supplies the discount_amount, while billInfo carries the name and guest
    // count as typed.
    const OpenBillRequest request =
        PaymentRequests::billSave(cart, BillRules::billInfo(c.billName, c.guests), cart.totals(false, 0));
    EXPECT_EQ(request.toJson().dump(), c.body);
  }
}

TEST(PaymentRequests, RoundAndSettlementCarryTheVersion) {
  Cart cart;
  cart.add(demoLine(2, 15000, 2));
  cart.add(demoLine(5, 8000));
  // A round carries the given bill version and every line in cart order, with no discount or
  // customer keys.
  EXPECT_EQ(
      PaymentRequests::round(4, cart).toJson().dump(),
      R"({"version":4,"items":[{"product_id":2,"quantity":2,"discount":0.0},{"product_id":5,"quantity":1,"discount":0.0}]})");

  const PaymentResult cash{QStringLiteral("cash"), 50000, std::nullopt};
  Cart none;
  // An empty cart still settles: the body has no items, only the version, the method and the
  // amount paid.
  EXPECT_EQ(PaymentRequests::settlement(5, cash, none).toJson().dump(),
            R"({"version":5,"payment_method":"cash","amount_paid":50000.0})");
  Customer andi;
  andi.id = 1;
  none.setCustomer(andi);
  none.setLoyalty(QStringLiteral("stamp"), AppliedVoucher{QStringLiteral("GRATIS5K"), 5000, QString()});
  // loyalty_type and voucher_code appear once set, but the customer set on the cart adds no
  // customer_id to a settlement.
  EXPECT_EQ(
      PaymentRequests::settlement(5, cash, none).toJson().dump(),
      R"({"version":5,"payment_method":"cash","amount_paid":50000.0,"loyalty_type":"stamp","voucher_code":"GRATIS5K"})");
}

TEST(PaymentRequests, ASaleKeepsItsKeyOrder) {
  Cart cart;
  cart.add(demoLine(2, 15000));
  Customer andi;
  andi.id = 3;
  cart.setCustomer(andi);
  // The voucher code and the order name are sent trimmed: " GRATIS5K " becomes "GRATIS5K" and "
  // Meja 2 " becomes "Meja 2".
  cart.setLoyalty(QStringLiteral("point"), AppliedVoucher{QStringLiteral(" GRATIS5K "), 5000, QString()});
  cart.setGlobalDiscount(DiscountType::nominal, 1000);
  const PaymentResult paid{QStringLiteral("cash"), 20000, QStringLiteral(" Meja 2 ")};
  // With totals(false, 0), tax_amount is 0.0 and the 1000 flat discount goes out as
  // discount_amount.
  EXPECT_EQ(PaymentRequests::sale(cart, cart.totals(false, 0), paid).toJson().dump(),
            R"({"customer_id":3,"payment_method":"cash","discount_amount":1000.0,"tax_amount":0.0,"amount_paid":20000.0,)"
            R"("points_redeemed":0,"loyalty_type":"point","voucher_code":"GRATIS5K","order_name":"Meja 2",)"
            R"("items":[{"product_id":2,"quantity":1,"discount":0.0}]})");
}

}  // namespace
