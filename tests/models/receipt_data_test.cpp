#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "models/receipt_data.h"
#include "models/sale_response.h"

namespace {

SaleResponse sale(const char* json) { return SaleResponse::fromJson(Json::parse(json)); }

const char* kSale = R"({
  "id": 9, "invoice_number": "INV-9", "subtotal": 15000, "discount_amount": 0, "tax_amount": 0,
  "grand_total": 15000, "payment_method": "cash", "amount_paid": 20000, "change_amount": 5000,
  "points_earned": 15, "customer": {"name": "Budi"},
  "items": [{"product_name": "Kopi", "variant_name": "Large", "quantity": 1, "unit_price": 15000,
             "modifiers": [{"option_name": "Extra Shot", "quantity": 1}, {"option_name": "Oat Milk", "quantity": 2}]}]
})";

std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [k, v] : object.items()) out.push_back(k);
  return out;
}

TEST(ReceiptDataTest, AfterSale) {
  const Json d = ReceiptData::afterSale(sale(kSale), 20000).values();
  EXPECT_EQ(keys(d), (std::vector<std::string>{"invoice_number", "subtotal", "discount_amount", "tax_amount",
                                               "grand_total", "payment_method", "amount_paid", "change_amount",
                                               "points_earned", "cashier_name", "customer_name", "items"}));
  for (const char* amount : {"subtotal", "discount_amount", "tax_amount", "grand_total", "amount_paid", "change_amount"})
    EXPECT_TRUE(d[amount].is_number_float()) << amount << " must be a real number even when whole";
  EXPECT_TRUE(d["points_earned"].is_number_integer());
  EXPECT_EQ(d["amount_paid"].get<double>(), 20000.0);
  EXPECT_EQ(d["change_amount"].get<double>(), 5000.0);
  EXPECT_EQ(d["cashier_name"], "Kasir");
  EXPECT_EQ(d["customer_name"], "Budi");
  const Json& item = d["items"][0];
  EXPECT_EQ(keys(item), (std::vector<std::string>{"product_name", "quantity", "unit_price", "variant_name", "modifiers"}));
  EXPECT_TRUE(item["quantity"].is_number_integer());
  EXPECT_TRUE(item["unit_price"].is_number_float());
  EXPECT_EQ(item["modifiers"], Json::parse(R"(["+ Extra Shot", "+ Oat Milk x2"])"));
}

TEST(ReceiptDataTest, ChangeIsWhatWasPaidAboveTheServerTotal) {
  struct Case {
    const char* name;
    double paid;
    double change;
  } cases[] = {
      {"paid more", 20000, 5000},
      {"paid exactly", 15000, 0},
      {"paid less (non-cash reported another total)", 14000, 0},
      {"no number", std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json d = ReceiptData::afterSale(sale(kSale), c.paid).values();
    EXPECT_EQ(d["change_amount"].get<double>(), c.change);
    EXPECT_TRUE(d["change_amount"].is_number_float());
  }
}

TEST(ReceiptDataTest, NoCustomerIsNull) {
  const Json d = ReceiptData::afterSale(sale(R"({"grand_total": 1000})"), 1000).values();
  ASSERT_TRUE(d.contains("customer_name"));
  EXPECT_TRUE(d["customer_name"].is_null());
  EXPECT_EQ(d["invoice_number"], "");
  EXPECT_EQ(d["items"], Json::array());
}

TEST(ReceiptDataTest, Reprint) {
  const Json d = ReceiptData::forReprint(sale(kSale)).values();
  EXPECT_EQ(keys(d), (std::vector<std::string>{"invoice_number", "subtotal", "discount_amount", "tax_amount",
                                               "grand_total", "payment_method", "amount_paid", "change_amount",
                                               "points_earned", "cashier_name", "customer_name", "is_reprint",
                                               "items"}));
  EXPECT_EQ(d["is_reprint"], true);
  EXPECT_EQ(d["change_amount"].get<double>(), 5000.0) << "the server's stored change";
  EXPECT_TRUE(d["amount_paid"].is_number_float());
  EXPECT_EQ(d["cashier_name"], "Kasir") << "not the customer's name";
  EXPECT_EQ(d["customer_name"], "Budi");
  EXPECT_FALSE(d["items"][0].contains("modifiers"));
  EXPECT_EQ(d["items"][0]["variant_name"], "Large");
}

}  // namespace
