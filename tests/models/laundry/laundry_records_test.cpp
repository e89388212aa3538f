// The laundry readers: which server values read, which fail the whole read,
// and the defaults of missing keys.
#include <gtest/gtest.h>

#include "models/laundry/laundry_order.h"
#include "models/laundry/laundry_report.h"
#include "models/laundry/service_option.h"

namespace {

// Keeps each case a raw JSON literal; every reader below takes the parsed Json value.
Json parse(const char* text) { return Json::parse(text); }

// The customer name and phone come from the order's own top-level keys first, then from the nested
// customer object, and are otherwise empty. A null own key falls through to the object, and a
// customer that is not an object gives empty fields rather than a failed read. Only a
// payment_status of "paid" makes isPaid() true.
TEST(LaundryOrderReader, FieldsDefaultsAndFallbacks) {
  struct Case {
    const char* name;
    const char* json;
    QString customer;
    QString phone;
    bool paid;
  };
  const Case cases[] = {
      {"own keys win", R"({"customer_name":"Ani","customer_phone":"08","customer":{"name":"X","phone":"09"}})", "Ani",
       "08", false},
      {"null own name falls back to the customer object",
       R"({"customer_name":null,"customer":{"name":"Budi","phone":"081"}})", "Budi", "081", false},
      {"neither gives empty", R"({"customer":null})", "", "", false},
      {"customer not an object gives empty", R"({"customer":"Citra"})", "", "", false},
      {"paid", R"({"payment_status":"paid"})", "", "", true},
      {"partial is not paid", R"({"payment_status":"partial"})", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaundryOrder order = LaundryOrder::fromJson(parse(c.json));
    EXPECT_EQ(order.customerName, c.customer);
    EXPECT_EQ(order.customerPhone, c.phone);
    EXPECT_EQ(order.isPaid(), c.paid);
  }
  // An empty object shows every default at once: id 0, paymentStatus "unpaid" rather than empty,
  // no createdAt and no items.
  const LaundryOrder bare = LaundryOrder::fromJson(Json::object());
  EXPECT_EQ(bare.id, 0);
  EXPECT_EQ(bare.paymentStatus, "unpaid");
  EXPECT_FALSE(bare.createdAt.has_value());
  EXPECT_TRUE(bare.items.isEmpty());
}

TEST(LaundryOrderReader, DatesAndItems) {
  const LaundryOrder order = LaundryOrder::fromJson(parse(
      R"({"id":5,"created_at":"2026-12-15T02:07:00.000000Z","ready_at":12,"items":[{"service_name":"Cuci","quantity":2.5,"unit":"kg","unit_price":7000,"subtotal":17500}]})"));
  ASSERT_TRUE(order.createdAt.has_value());
  // Converting to UTC makes the check independent of the machine's zone, and Qt::ISODate prints no
  // fraction, so the microseconds are not compared.
  EXPECT_EQ(order.createdAt->toUTC().toString(Qt::ISODate), "2026-12-15T02:07:00Z");
  ASSERT_EQ(order.items.size(), 1);
  EXPECT_DOUBLE_EQ(order.items[0].quantity, 2.5);
  EXPECT_EQ(order.items[0].unit, "kg");

  // Dates and items are lenient: unreadable text or a number leaves createdAt empty, and items
  // that are not a list read as none.
  EXPECT_FALSE(LaundryOrder::fromJson(parse(R"({"created_at":"kemarin"})")).createdAt.has_value());
  EXPECT_FALSE(LaundryOrder::fromJson(parse(R"({"created_at":20261215})")).createdAt.has_value());
  EXPECT_TRUE(LaundryOrder::fromJson(parse(R"({"items":"none"})")).items.isEmpty());
}

// Unlike dates, a wrong JSON type on a scalar field or inside an item throws JsonReadError for the
// whole order. This covers a fractional id and a list element that is not an object.
TEST(LaundryOrderReader, WrongTypesFailTheRead) {
  const char* failing[] = {
      R"({"id":"5"})",
      R"({"id":5.5})",
      R"({"total":"10000"})",
      R"({"amount_paid":"x"})",
      R"({"payment_method":3})",
      R"({"note":false})",
      R"({"status":1})",
      R"({"customer_name":7})",
      R"({"customer":{"name":7}})",
      R"({"items":[1]})",
      R"({"items":[{"quantity":"2"}]})",
      R"({"items":[{"unit_price":"7000"}]})",
      R"({"items":[{"subtotal":[]}]})",
  };
  for (const char* json : failing) {
    SCOPED_TRACE(json);
    EXPECT_THROW(LaundryOrder::fromJson(parse(json)), JsonReadError);
  }
}

// The label joins the name, an em dash, the price in rupiah with dots as thousands separators, and
// the unit, or "unit" when there is none. 15000.5 shows as 15.001, so the price is rounded to a
// whole rupiah.
TEST(ServiceOptionReader, ReadsAndLabels) {
  const ServiceOption kg = ServiceOption::fromJson(parse(R"({"id":1,"name":"Cuci Kering","price":7000,"unit":"kg"})"));
  EXPECT_EQ(kg.label(), QString::fromUtf8("Cuci Kering \u2014 Rp7.000 / kg"));
  const ServiceOption bare = ServiceOption::fromJson(parse(R"({"id":2,"name":"Karpet","price":15000.5})"));
  EXPECT_EQ(bare.label(), QString::fromUtf8("Karpet \u2014 Rp15.001 / unit"));
  EXPECT_THROW(ServiceOption::fromJson(parse(R"({"id":"1"})")), JsonReadError);
  EXPECT_THROW(ServiceOption::fromJson(parse(R"({"price":"7000"})")), JsonReadError);
}

// Counts never fail the read, while amounts and quantities of the wrong type throw.
TEST(LaundryReportReader, CountsAreLenientAmountsAreNot) {
  struct Case {
    const char* json;
    qint64 orders;
  };
  // A count truncates toward zero (12.9 gives 12). A negative, non-numeric, null or out-of-range
  // value such as 1e300 reads as 0.
  const Case cases[] = {{R"({})", 0},
                        {R"({"total_orders":12.9})", 12},
                        {R"({"total_orders":-3.7})", 0},  // below 0 means none
                        {R"({"total_orders":-1})", 0},
                        {R"({"total_orders":"12"})", 0},
                        {R"({"total_orders":null})", 0},
                        {R"({"total_orders":1e300})", 0},
                        {R"({"total_orders":7})", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(LaundryReport::fromJson(parse(c.json)).totalOrders, c.orders);
  }
  // The service rows follow the same count rule as total_orders: text "2" gives 0, 2.0 gives 2 and
  // -1 gives 0. A missing service_name shows "-".
  const LaundryReport report = LaundryReport::fromJson(parse(
      R"({"total_orders":3,"total_amount":50500,"services":[{"order_count":"2","total_qty":12.5,"total_amount":1000},{"service_name":"Cuci","order_count":2.0},{"order_count":-1}]})"));
  ASSERT_EQ(report.services.size(), 3);
  EXPECT_EQ(report.services[2].orderCount, 0);
  EXPECT_EQ(report.services[0].serviceName, "-");
  EXPECT_EQ(report.services[0].orderCount, 0);
  EXPECT_DOUBLE_EQ(report.services[0].totalQty, 12.5);
  EXPECT_EQ(report.services[1].serviceName, "Cuci");
  EXPECT_EQ(report.services[1].orderCount, 2);
  // A services object reads as no rows, but a text amount, a text total_qty or a null row throws.
  EXPECT_TRUE(LaundryReport::fromJson(parse(R"({"services":{}})")).services.isEmpty());
  EXPECT_THROW(LaundryReport::fromJson(parse(R"({"total_amount":"50500"})")), JsonReadError);
  EXPECT_THROW(LaundryReport::fromJson(parse(R"({"services":[{"total_qty":"1"}]})")), JsonReadError);
  EXPECT_THROW(LaundryReport::fromJson(parse(R"({"services":[null]})")), JsonReadError);
}

}  // namespace
