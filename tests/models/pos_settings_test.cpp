/*
 * fromJson counts only real JSON booleans: numbers, text and null leave each flag at its default,
 * which is false for allow_zero_qty and require_customer and true for auto_print_receipt. toJson
 * writes all three keys.
 */
#include <gtest/gtest.h>

#include "models/pos_settings.h"

namespace {

TEST(PosSettingsTest, OnlyJsonBooleansCount) {
  struct Case {
    const char* data;
    bool allowZero, requireCustomer, autoPrint;
  } cases[] = {
      {R"({"allow_zero_qty":1,"auto_print_receipt":"no"})", false, false, true},
      {R"({"auto_print_receipt":false})", false, false, false},
      {R"({"allow_zero_qty":true,"require_customer":true,"auto_print_receipt":null})", true, true, true},
      {R"({"auto_print_receipt":0})", false, false, true},
      {"{}", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const PosSettings s = PosSettings::fromJson(Json::parse(c.data));
    EXPECT_EQ(s.allowZeroQty, c.allowZero);
    EXPECT_EQ(s.requireCustomer, c.requireCustomer);
    EXPECT_EQ(s.autoPrintReceipt, c.autoPrint);
  }
}

TEST(PosSettingsTest, BodyAndCopy) {
  // std::nullopt keeps require_customer at false, and copyWith() with no arguments yields an equal
  // value.
  const PosSettings s = PosSettings{}.copyWith(true, std::nullopt, false);
  EXPECT_EQ(s.toJson().dump(), R"({"allow_zero_qty":true,"require_customer":false,"auto_print_receipt":false})");
  EXPECT_EQ(s.copyWith(), s);
}

}  // namespace
