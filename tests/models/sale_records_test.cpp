/*
 * Checks how SaleResponse and OpenBill read server records: which wrong types throw JsonReadError
 * for the whole record, which keys stand in for missing ones, and how dates and labels come out.
 * Integer fields such as points, quantities and versions reject any real, even 2.0, while amounts
 * take integers or reals. OpenBill's table and display labels are pinned as a chain of fallbacks,
 * and itemCount sums the item quantities without wrapping.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "models/open_bill.h"
#include "models/record_list.h"
#include "models/sale_response.h"

namespace {

// Nested values follow the top-level rules: a wrong-typed customer or name, a real item or
// modifier quantity, or a text product_variant_id throws. A null customer and modifiers that are
// not a list still read.
TEST(SaleRecordsTest, SaleReadsOrFails) {
  struct Case {
    const char* name;
    const char* sale;
    bool reads;
  } cases[] = {
      {"mixed integer and real amounts", R"({"id":1,"subtotal":15000,"grand_total":15000.5,"points_earned":3})", true},
      {"points as real", R"({"id":1,"points_earned":3.0})", false},
      {"amount as text", R"({"id":1,"grand_total":"15000"})", false},
      {"customer as text", R"({"id":1,"customer":"Budi"})", false},
      {"customer name as number", R"({"id":1,"customer":{"name":5}})", false},
      {"customer null", R"({"id":1,"customer":null})", true},
      {"items not a list", R"({"id":1,"items":{}})", false},
      {"item with real quantity", R"({"id":1,"items":[{"quantity":1.5}]})", false},
      {"item modifiers not a list are empty", R"({"id":1,"items":[{"modifiers":"x"}]})", true},
      {"item modifier with real quantity", R"({"id":1,"items":[{"modifiers":[{"quantity":2.0}]}]})", false},
      {"item with text product_variant_id", R"({"id":1,"items":[{"product_variant_id":"2"}]})", false},
      {"created_at as number", R"({"id":1,"created_at":5})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reads) {
      EXPECT_NO_THROW(SaleResponse::fromJson(Json::parse(c.sale)));
    } else {
      EXPECT_THROW(SaleResponse::fromJson(Json::parse(c.sale)), JsonReadError);
    }
  }
}

// A text with Z or an offset becomes a UTC time, so "+07:00" at 17:15:30 is held as 10:15:30 UTC.
// Microseconds are cut to the milliseconds QTime holds, and a text with no zone reads as local
// time. Unreadable or empty text leaves createdAt empty.
TEST(SaleRecordsTest, SaleDates) {
  struct Case {
    const char* text;
    std::optional<QDateTime> expected;
  } cases[] = {
      {"2026-03-01T10:15:30Z", QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30), QTimeZone::utc())},
      {"2026-03-01T17:15:30+07:00", QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30), QTimeZone::utc())},
      {"2026-03-01T10:15:30.123456Z", QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30, 123), QTimeZone::utc())},
      {"2026-03-01 10:15:30", QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30))},
      {"kemarin", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SaleResponse s = SaleResponse::fromJson(Json{{"created_at", c.text}});
    // ASSERT stops the case on a presence mismatch, so the dereferences below never see an empty
    // optional.
    ASSERT_EQ(bool(s.createdAt), bool(c.expected));
    if (!c.expected) continue;
    // QDateTime equality compares instants only, which is why the clock time and the local-time
    // flag are checked as well.
    EXPECT_EQ(*s.createdAt, *c.expected);
    // The calendar fields are what screens show, with no conversion.
    EXPECT_EQ(s.createdAt->time(), c.expected->time());
    // Only local versus not local is compared, so UTC and an offset spec count as the same here.
    EXPECT_EQ(s.createdAt->timeSpec() == Qt::LocalTime, c.expected->timeSpec() == Qt::LocalTime);
  }
}

// Line fallbacks: product.name when product_name is absent, variant.sku when there is no variant
// name, and price when unit_price is absent. A modifier's option_name wins over its name, and a
// present product_name wins over product.name.
TEST(SaleRecordsTest, SaleLineFallbacksAndLabels) {
  const SaleResponse s = SaleResponse::fromJson(Json::parse(R"({
    "id": 3, "customer": {"name": "Budi"},
    "items": [
      {"product": {"name": "Kopi Susu"}, "variant": {"sku": "KS-L"}, "quantity": 2, "price": 18000, "subtotal": 36000,
       "modifiers": [{"name": "Keju", "quantity": 1}, {"option_name": "Susu", "name": "x", "quantity": 3}]},
      {"product_name": "Teh", "product": {"name": "ignored"}, "variant_name": "Dingin", "unit_price": 5000.5}
    ]})"));
  EXPECT_EQ(s.customerName, QString("Budi"));
  ASSERT_EQ(s.items.size(), 2);
  EXPECT_EQ(s.items[0].productName, "Kopi Susu");
  EXPECT_EQ(s.items[0].variantName, QString("KS-L"));
  EXPECT_DOUBLE_EQ(s.items[0].unitPrice, 18000);
  EXPECT_EQ(s.items[0].modifiers[0].label(), "+ Keju");
  EXPECT_EQ(s.items[0].modifiers[1].label(), "+ Susu x3");
  // Spaces, tabs and line breaks on either side of the name are trimmed before " x3" is added.
  for (const char* typed : {"Susu ", "Susu\t", "Susu\r\n", " Susu", "\n Susu \t"}) {
    SaleItemModifierResponse m;
    m.name = typed;
    m.quantity = 3;
    EXPECT_EQ(m.label(), "+ Susu x3") << "the name trimmed before its count: " << typed;
  }
  EXPECT_EQ(s.items[1].productName, "Teh");
  EXPECT_EQ(s.items[1].variantName, QString("Dingin"));
  EXPECT_DOUBLE_EQ(s.items[1].unitPrice, 5000.5);
  EXPECT_FALSE(SaleResponse::fromJson(Json::parse("{}")).customerName);
}

// tableLabel tries the table's table_number, then number, then name, skipping a null one, and is
// empty when table is not an object or has none of them. displayLabel uses a trimmed non-blank
// note first, order_name when the note is null, "Meja " with the table label, and otherwise the
// invoice number.
TEST(SaleRecordsTest, OpenBillLabels) {
  struct Case {
    const char* name;
    const char* bill;
    std::optional<QString> table;
    const char* label;
  } cases[] = {
      {"table number 7", R"({"invoice_number":"INV-1","table":{"number":7}})", QString("7"), "Meja 7"},
      {"blank note falls to table", R"({"invoice_number":"INV-1","note":"  ","table":{"number":7}})", QString("7"),
       "Meja 7"},
      {"table_number wins", R"({"table":{"table_number":"A1","number":7,"name":"Teras"}})", QString("A1"), "Meja A1"},
      {"name last", R"({"table":{"name":"Teras"}})", QString("Teras"), "Meja Teras"},
      {"null number skipped", R"({"table":{"number":null,"name":"Teras"}})", QString("Teras"), "Meja Teras"},
      {"note wins", R"({"invoice_number":"INV-1","note":" Pak Budi ","table":{"number":7}})", QString("7"), "Pak Budi"},
      {"order_name when note is null", R"({"note":null,"order_name":"Bu Ani"})", std::nullopt, "Bu Ani"},
      {"neither", R"({"invoice_number":"INV-9"})", std::nullopt, "INV-9"},
      {"table not an object", R"({"invoice_number":"INV-9","table":5})", std::nullopt, "INV-9"},
      {"empty table object", R"({"invoice_number":"INV-9","table":{}})", std::nullopt, "INV-9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenBill b = OpenBill::fromJson(Json::parse(c.bill));
    EXPECT_EQ(b.tableLabel, c.table);
    EXPECT_EQ(b.displayLabel(), c.label);
  }
}

// With no opened_at key, openedAt comes from created_at, and itemCount adds 2 and 3 into 5.
TEST(SaleRecordsTest, OpenBillFields) {
  const OpenBill b =
      OpenBill::fromJson(Json::parse(R"({"id":4,"version":3,"grand_total":25000,"created_at":"2026-03-01T10:00:00Z",
      "customer":{"id":2,"name":"Budi"},"items":[{"quantity":2},{"quantity":3}]})"));
  EXPECT_EQ(b.version, 3);
  EXPECT_EQ(b.itemCount(), 5);
  ASSERT_TRUE(b.customer);
  EXPECT_EQ(b.customer->name, "Budi");
  ASSERT_TRUE(b.openedAt);
  EXPECT_EQ(b.openedAt->date(), QDate(2026, 3, 1));

  struct Case {
    const char* name;
    const char* bill;
  } failing[] = {
      {"customer as text", R"({"customer":"Budi"})"}, {"customer name as number", R"({"customer":{"name":1}})"},
      {"version as real", R"({"version":2.0})"},      {"guest count as text", R"({"guest_count":"2"})"},
      {"status as number", R"({"status":1})"},
  };
  // As with sales, version must be an integer even when written 2.0, and customer, guest_count and
  // status are type-checked.
  for (const auto& c : failing) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(OpenBill::fromJson(Json::parse(c.bill)), JsonReadError);
  }
  // The sum saturates at the qint64 maximum, so the maximum plus 1 stays the maximum instead of
  // wrapping.
  const OpenBill huge = OpenBill::fromJson(Json::parse(R"({"items":[{"quantity":9223372036854775807},{"quantity":1}]})"));
  EXPECT_EQ(huge.itemCount(), std::numeric_limits<qint64>::max());
  // Any value of "opened_at" is taken as text; only a readable one is a date.
  EXPECT_FALSE(OpenBill::fromJson(Json::parse(R"({"opened_at":12})")).openedAt);
}

}  // namespace
