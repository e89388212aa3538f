#include <gtest/gtest.h>

#include "models/money_input.h"

namespace {

TEST(MoneyInputTest, ReadsGroupedDigitsAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"50.000", 50000},       {"50,000", 50000}, {" 1.250.000 ", 1250000}, {"0", 0},
      {"15.000,", 15000},      {"", std::nullopt}, {"   ", std::nullopt},   {".", std::nullopt},
      {"abc", std::nullopt},   {"-5", std::nullopt}, {"+5", std::nullopt}, {"1e3", std::nullopt},
      {"inf", std::nullopt},   {"nan", std::nullopt}, {"12 500", std::nullopt},
      {"999999999999999", 999999999999999.0}, {"1000000000000000", std::nullopt},
      {"\xd9\xa5", std::nullopt},  // an Arabic-Indic five is not a digit here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MoneyInput::parse(QString::fromUtf8(c.text)), c.expected);
  }
}

}  // namespace
