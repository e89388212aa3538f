#include <gtest/gtest.h>

#include "models/cash_amount_input.h"
#include "models/money_input.h"
#include "models/percent_input.h"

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

// The same hostile texts through every amount reader, one column each: the
// value read, or none for a refusal. The cashier's fields (MoneyInput::parse)
// ignore every mark; a laundry price (parseDecimal) is in the Indonesian
// form; a percentage or a laundry quantity (PercentInput) has one decimal
// mark of either kind; the cash book's "Jumlah" (CashAmountInput) has a "."
// and says why it refuses.
TEST(AmountReadersTest, HostileTexts) {
  const auto none = std::nullopt;
  const QString nines15(15, u'9');
  const QString nines16(16, u'9');
  const QString nines20(20, u'9');
  const QString tenThousand(10000, u'9');
  const char* invalid = "Jumlah tidak valid";
  const char* tooLong = CashAmountInput::kTooLong;
  struct Case {
    QString text;
    std::optional<double> money;
    std::optional<double> decimal;
    std::optional<double> percent;
    std::optional<double> cashBook;
    const char* cashBookRefusal;  // nullptr when the amount is taken
  } cases[] = {
      {"", none, none, none, none, "Masukkan jumlah"},
      {"   ", none, none, none, none, invalid},
      {"abc", none, none, none, none, invalid},
      {"12abc", none, none, none, none, invalid},
      {"-5000", none, none, none, none, invalid},
      {"+5000", none, none, none, none, invalid},
      {"1e5", none, none, none, none, invalid},
      {"inf", none, none, none, none, invalid},
      {"nan", none, none, none, none, invalid},
      {"12 500", none, none, none, none, invalid},
      {QString::fromUtf8("\xd9\xa5"), none, none, none, none, invalid},          // Arabic-Indic five
      {QString::fromUtf8("\xef\xbc\x91\xef\xbc\x92"), none, none, none, none, invalid},  // full-width 12
      {"0", 0, 0, 0, 0, "Jumlah harus lebih dari 0"},
      {"15.000", 15000, 15000, 15, 15, nullptr},
      {" 15.000 ", 15000, 15000, 15, none, invalid},
      {"15,5", 155, 15.5, 15.5, none, invalid},
      {"15.000,50", 1500050, 15000.5, none, none, invalid},
      {"12.345.678,99", 1234567899, 12345678.99, none, none, invalid},
      {"0,3", 3, 0.3, 0.3, none, invalid},
      {"0.5", 5, none, 0.5, 0.5, nullptr},
      {"1.5", 15, none, 1.5, 1.5, nullptr},
      {"1.0000", 10000, none, 1, 1, nullptr},
      {"1000.000", 1000000, none, 1000, 1000, nullptr},
      {"20,000", 20000, none, 20, none, invalid},
      {"15,", 15, none, 15, none, invalid},
      {",5", 5, none, 0.5, none, invalid},
      {"1.000.000", 1000000, 1000000, none, none, invalid},
      {"1..000", 1000, none, none, none, invalid},
      {nines15, 999999999999999.0, 999999999999999.0, 999999999999999.0, 999999999999999.0, nullptr},
      {"999.999.999.999.999", 999999999999999.0, 999999999999999.0, none, none, invalid},
      {nines16, none, none, none, none, tooLong},
      {"9.999.999.999.999.999", none, none, none, none, invalid},
      {"9999999999999,99", 999999999999999.0, 9999999999999.99, 9999999999999.99, none, invalid},
      {"999999999999999.99", none, none, none, none, tooLong},
      {nines20, none, none, none, none, tooLong},
      {tenThousand, none, none, none, none, tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(24).toStdString());
    EXPECT_EQ(MoneyInput::parse(c.text), c.money);
    EXPECT_EQ(MoneyInput::parseDecimal(c.text), c.decimal);
    EXPECT_EQ(PercentInput::parse(c.text), c.percent);
    EXPECT_EQ(CashAmountInput::parse(c.text), c.cashBook);
    const std::optional<QString> refusal = CashAmountInput::validate(c.text);
    EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.cashBookRefusal ? c.cashBookRefusal : ""));
  }
}

}  // namespace
