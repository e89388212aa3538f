/*
 * Builds ReceiptData from a SaleResponse in two ways. afterSale is given the amount the cashier
 * entered and works out change from it against the server's grand total. forReprint keeps the
 * server's stored paid and change amounts and leaves out modifier lines.
 */
#include <gtest/gtest.h>

#include <limits>

#include "models/receipt_data.h"
#include "models/sale_response.h"

namespace {

SaleResponse sale(const char* json) { return SaleResponse::fromJson(Json::parse(json)); }

// The second modifier has quantity 2, so both label forms can be checked, and so can their absence
// on a reprint.
const char* kSale = R"({
  "id": 9, "invoice_number": "INV-9", "subtotal": 15000, "discount_amount": 500, "tax_amount": 1500,
  "grand_total": 16000, "payment_method": "cash", "amount_paid": 20000, "change_amount": 4000,
  "points_earned": 15, "customer": {"name": "Budi"},
  "items": [{"product_name": "Kopi", "variant_name": "Large", "quantity": 1, "unit_price": 15000,
             "modifiers": [{"option_name": "Extra Shot", "quantity": 1}, {"option_name": "Oat Milk", "quantity": 2}]}]
})";

TEST(ReceiptDataTest, AfterSale) {
  const ReceiptData d = ReceiptData::afterSale(sale(kSale), 20000);
  EXPECT_EQ(d.invoiceNumber, "INV-9");
  EXPECT_EQ(d.subtotal, 15000.0);
  EXPECT_EQ(d.discountAmount, 500.0);
  EXPECT_EQ(d.taxAmount, 1500.0);
  EXPECT_EQ(d.grandTotal, 16000.0);
  EXPECT_EQ(d.paymentMethod, "cash");
  EXPECT_EQ(d.amountPaid, 20000.0);
  EXPECT_EQ(d.changeAmount, 4000.0);
  EXPECT_EQ(d.pointsEarned, 15);
  // The sale carries no cashier key, yet cashierName is "Kasir".
  EXPECT_EQ(d.cashierName, "Kasir");
  EXPECT_EQ(d.customerName, "Budi");
  EXPECT_FALSE(d.isReprint);
  ASSERT_EQ(d.items.size(), 1);
  const ReceiptData::Item& item = d.items[0];
  EXPECT_EQ(item.productName, "Kopi");
  EXPECT_EQ(item.quantity, 1);
  EXPECT_EQ(item.unitPrice, 15000.0);
  EXPECT_EQ(item.variantName, "Large");
  // A modifier with quantity 1 shows only its name, while a larger count adds " x" and the number.
  EXPECT_EQ(item.modifiers, QStringList({"+ Extra Shot", "+ Oat Milk x2"}));
}

// Change is the entered amount minus the grand total of 16000, floored at 0: 20000 gives 4000,
// 14000 gives 0, and NaN gives 0 rather than NaN.
TEST(ReceiptDataTest, ChangeIsWhatWasPaidAboveTheServerTotal) {
  struct Case {
    const char* name;
    double paid;
    double change;
  } cases[] = {
      {"paid more", 20000, 4000},
      {"paid exactly", 16000, 0},
      {"paid less (non-cash reported another total)", 14000, 0},
      {"no number", std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReceiptData::afterSale(sale(kSale), c.paid).changeAmount, c.change);
  }
}

TEST(ReceiptDataTest, NoCustomerAndNoInvoice) {
  const ReceiptData d = ReceiptData::afterSale(sale(R"({"grand_total": 1000})"), 1000);
  EXPECT_FALSE(d.customerName.has_value());
  // A missing invoice_number reads as an empty string, and the receipt keeps it as is.
  EXPECT_EQ(d.invoiceNumber, "") << "what the server sent, not the fallback";
  EXPECT_TRUE(d.items.isEmpty());
}

TEST(ReceiptDataTest, Reprint) {
  const ReceiptData d = ReceiptData::forReprint(sale(kSale));
  EXPECT_TRUE(d.isReprint);
  EXPECT_EQ(d.amountPaid, 20000.0);
  EXPECT_EQ(d.changeAmount, 4000.0) << "the server's stored change";
  EXPECT_EQ(d.cashierName, "Kasir") << "not the customer's name";
  EXPECT_EQ(d.customerName, "Budi");
  ASSERT_EQ(d.items.size(), 1);
  EXPECT_TRUE(d.items[0].modifiers.isEmpty()) << "no add-on lines on a reprint";
  EXPECT_EQ(d.items[0].variantName, "Large");
}

}  // namespace
