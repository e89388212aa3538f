/*
 * Tests saleBodyTypeErrors, which checks the JSON types in a sale body: amounts must be reals, and
 * ids and quantities must be integers, down into items and their modifiers. A valid body gives no
 * errors. Each case changes one value through a JSON pointer and expects exactly one error, keyed
 * by a dotted path such as items.0.product_id.
 */
#include <gtest/gtest.h>

#include "sale_body_check.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(SaleBodyCheckTest, AmountsMustBeRealsAndIdsIntegers) {
  const Json good = Json::parse(R"({"customer_id": 3, "payment_method": "cash", "discount_amount": 10000.0,
    "tax_amount": 0.0, "amount_paid": 50000.0, "points_redeemed": 0,
    "items": [{"product_id": 1, "product_variant_id": 12, "quantity": 1, "discount": 2000.0,
               "modifiers": [{"option_id": 1, "quantity": 1}]}]})");
  EXPECT_TRUE(devserver::saleBodyTypeErrors(good).empty());

  struct Case {
    const char* name;
    const char* pointer;
    Json value;
    const char* field;
  } cases[] = {
      {"an integer amount paid", "/amount_paid", 50000, "amount_paid"},
      {"an integer cart discount", "/discount_amount", 0, "discount_amount"},
      {"an integer tax", "/tax_amount", 0, "tax_amount"},
      {"a real customer id", "/customer_id", 3.0, "customer_id"},
      {"a text product id", "/items/0/product_id", "1", "items.0.product_id"},
      {"a real quantity", "/items/0/quantity", 1.5, "items.0.quantity"},
      {"an integer line discount", "/items/0/discount", 2000, "items.0.discount"},
      {"a real add-on id", "/items/0/modifiers/0/option_id", 1.0, "items.0.modifiers.0.option_id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json body = good;
    // The JSON pointer reaches nested array elements such as /items/0/modifiers/0/option_id. The
    // replacement differs only in number form: 50000 is an integer, 3.0 is a real.
    body[Json::json_pointer(c.pointer)] = c.value;
    const Json errors = devserver::saleBodyTypeErrors(body);
    // Exactly one error shows that the single change did not also trip checks on other fields.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.contains(c.field)) << errors.dump();
  }
}

}  // namespace
