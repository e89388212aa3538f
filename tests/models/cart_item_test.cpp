/*
 * Tests CartItem pricing and the JSON sent when a sale is created. discount() is taken on unit
 * price times quantity and clamped between zero and that base. Add-ons are added after that, per
 * unit times quantity, and are never discounted. toSaleItem and CreateSaleRequest::toJson are
 * compared with exact dumped strings, so key order, omitted keys and integer versus real number
 * forms all count.
 */
#include <gtest/gtest.h>

#include "models/cart_item.h"
#include "models/create_sale_request.h"

namespace {

CartItem line(double price, int quantity, DiscountType type, double value) {
  CartItem item;
  item.product.id = 1;
  item.product.name = "Kopi";
  item.product.sellPrice = price;
  item.quantity = quantity;
  item.discountType = type;
  item.discountValue = value;
  return item;
}

TEST(CartItemTest, DiscountAndSubtotal) {
  struct Case {
    const char* name;
    double price;
    int quantity;
    DiscountType type;
    double value;
    double addOn;  // one add-on of this price, 0 for none
    double discount;
    double subtotal;
  } cases[] = {
      {"percent", 150, 2, DiscountType::percent, 10, 0, 30, 270},
      {"percent capped at 100", 150, 2, DiscountType::percent, 150, 0, 300, 0},
      {"nominal capped at base", 150, 2, DiscountType::nominal, 500, 0, 300, 0},
      {"nominal zero", 150, 2, DiscountType::nominal, 0, 0, 0, 300},
      {"nominal negative", 150, 2, DiscountType::nominal, -5, 0, 0, 300},
      {"percent negative", 150, 2, DiscountType::percent, -5, 0, 0, 300},
      {"NaN counts as none", 150, 2, DiscountType::nominal, std::numeric_limits<double>::quiet_NaN(), 0, 0, 300},
      {"add-ons multiplied, never discounted", 100, 3, DiscountType::nominal, 20, 50, 20, 430},
      {"full percent keeps add-ons", 100, 3, DiscountType::percent, 100, 50, 300, 150},
      {"nominal cap ignores add-ons", 100, 1, DiscountType::nominal, 1000, 50, 100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CartItem item = line(c.price, c.quantity, c.type, c.value);
    if (c.addOn > 0) item.modifiers.append({11, "Keju", c.addOn, 1});
    EXPECT_DOUBLE_EQ(item.discount(), c.discount);
    EXPECT_DOUBLE_EQ(item.subtotal(), c.subtotal);
  }
}

TEST(CartItemTest, VariantPriceWinsAndNamesTheLine) {
  CartItem item = line(150, 1, DiscountType::nominal, 0);
  ProductVariant v;
  v.id = 5;
  v.sellPrice = 180;
  v.name = "Besar";
  item.variant = v;
  // The variant's price replaces the product's, and its name is joined with " - ".
  EXPECT_DOUBLE_EQ(item.unitPrice(), 180);
  EXPECT_DOUBLE_EQ(item.subtotal(), 180);
  EXPECT_EQ(item.displayName(), "Kopi - Besar");
  item.variant.reset();
  EXPECT_EQ(item.displayName(), "Kopi");
}

TEST(CartItemTest, ModifiersPriceCountsEachAddOnOnce) {
  CartItem item = line(100, 2, DiscountType::nominal, 0);
  item.modifiers = {{1, "Keju", 50, 3}, {2, "Susu", 25.5, 1}};
  // 50 + 25.5 = 75.5. Neither the add-on quantity 3 nor the item quantity 2 is applied here.
  EXPECT_DOUBLE_EQ(item.modifiersPrice(), 75.5);
}

TEST(CartItemTest, SaleItemForm) {
  CartItem plain = line(100, 3, DiscountType::nominal, 20);
  // The discount goes out as an amount in real form. Variant and modifier keys are left out when
  // empty.
  EXPECT_EQ(plain.toSaleItem().dump(), R"({"product_id":1,"quantity":3,"discount":20.0})");

  CartItem full = line(100, 2, DiscountType::percent, 50);
  ProductVariant v;
  v.id = 5;
  v.sellPrice = 180;
  full.variant = v;
  full.modifiers = {{11, "Keju", 50, 1}, {12, "Susu", 25, 1}};
  // A 50 percent discount on the variant price, 180×2 = 360, is sent as the amount 180.0, not as a
  // percent.
  EXPECT_EQ(full.toSaleItem().dump(), R"({"product_id":1,"product_variant_id":5,"quantity":2,"discount":180.0,)"
                                      R"("modifiers":[{"option_id":11,"quantity":1},{"option_id":12,"quantity":1}]})");
  EXPECT_EQ(toString(DiscountType::percent), "DiscountType.percent");
  EXPECT_EQ(toString(DiscountType::nominal), "DiscountType.nominal");
}

TEST(CartItemTest, SaleRequestKeyOrderAndNumberForms) {
  struct Case {
    const char* name;
    CreateSaleRequest request;
    const char* body;
  };
  CreateSaleRequest bare;
  bare.paymentMethod = "cash";
  bare.discountAmount = 0;
  bare.amountPaid = 20000;
  // A blank voucher code and an empty order name are left out. In the full case the values are
  // sent trimmed, and an unset customer id is omitted.
  bare.voucherCode = "  ";
  bare.orderName = "";

  CreateSaleRequest full;
  full.customerId = 4;
  full.paymentMethod = "qris";
  full.discountAmount = 1500.5;
  full.taxAmount = 99;       // never sent: the server works out tax
  full.pointsRedeemed = 10;  // never sent either
  full.amountPaid = 50000;
  full.loyaltyType = "point";
  full.voucherCode = " HEMAT10 ";
  full.orderName = " Meja 3 ";
  full.items = {line(100, 1, DiscountType::nominal, 0).toSaleItem()};

  // Amounts such as discount_amount 0 and amount_paid 20000 are written as reals, while
  // points_redeemed stays an integer.
  const Case cases[] = {
      {"bare", bare,
       R"({"payment_method":"cash","discount_amount":0.0,"tax_amount":0.0,"amount_paid":20000.0,"points_redeemed":0,"items":[]})"},
      {"full", full,
       R"({"customer_id":4,"payment_method":"qris","discount_amount":1500.5,"tax_amount":0.0,"amount_paid":50000.0,)"
       R"("points_redeemed":0,"loyalty_type":"point","voucher_code":"HEMAT10","order_name":"Meja 3",)"
       R"("items":[{"product_id":1,"quantity":1,"discount":0.0}]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.request.toJson().dump(), c.body);
  }
}

}  // namespace
