/*
 * Checks MoneyInput::readField, which takes a field and the typed text and returns either an
 * amount or the error text that field shows. One table runs each text through all four rupiah
 * fields, so the differences between fields sit side by side. PercentInput::parse is checked on
 * its own because it takes either decimal mark. The last test pins the hundredfold threshold at
 * which received cash needs confirming, and the message built for it.
 */
#include <gtest/gtest.h>

#include "models/money_input.h"
#include "models/percent_input.h"

namespace {

using MoneyInput::Field;

// Each typed text through every rupiah field, one column per field: the
// amount read, or the text the field shows instead ("" under `error` when an
// amount is read).
TEST(MoneyInputTest, EveryFieldReadsAmountsAsWritten) {
  // A read amount comes with error "", and a rejected text comes with no value.
  struct Outcome {
    std::optional<double> value;
    const char* error;
  };
  // Only the cash book splits rejections further, with its own messages for empty text, zero and
  // too many digits. The other fields read empty text and zero as 0 and reject long input with
  // their usual text.
  const Outcome cashBad{std::nullopt, "Jumlah bayar tidak valid: tulis seperti 50.000"};
  const Outcome discountBad{std::nullopt, "Nilai diskon tidak valid: tulis seperti 15.000"};
  const Outcome bookBad{std::nullopt, "Jumlah tidak valid"};
  const Outcome bookLong{std::nullopt, MoneyInput::kTooLong};
  const Outcome priceBad{std::nullopt, "Harga Satuan tidak valid: tulis seperti 15.000 atau 15.000,50"};
  const auto is = [](double v) { return Outcome{v, ""}; };
  // Each row gives the text, then the outcomes for cash received, nominal discount, cash book and
  // laundry price, in that order.
  struct Case {
    // Dots group thousands only in runs of exactly three digits after a first group of one to
    // three, so "1.00", "1.0000", "1000.000" and ".500" fail. A comma starts at most two decimals.
    // A leading "Rp" or "rp." with spaces or a no-break space is dropped along with outer
    // whitespace. Signs, exponents, "inf", inner spaces, a trailing "Rp" and non-ASCII digits
    // fail.
    QString text;
    // Cash and discount take decimals only when they are zero: "50.000,00" reads, but "1,5" does
    // not. Fifteen integer digits read in every field and sixteen are rejected, with the cash book
    // then showing kTooLong. Whitespace alone or a bare "Rp" reads as 0 everywhere except the cash
    // book, which rejects it.
    Outcome cash, discount, book, price;
  } cases[] = {
      {"15000", is(15000), is(15000), is(15000), is(15000)},
      {"15.000", is(15000), is(15000), is(15000), is(15000)},
      {"1.000", is(1000), is(1000), is(1000), is(1000)},
      {"50.000,00", is(50000), is(50000), is(50000), is(50000)},
      {"1,5", cashBad, discountBad, is(1.5), is(1.5)},
      {"Rp 15.000", is(15000), is(15000), is(15000), is(15000)},
      {"1.2.3", cashBad, discountBad, bookBad, priceBad},
      {"15.000,555", cashBad, discountBad, bookBad, priceBad},
      {"", is(0), is(0), {std::nullopt, "Masukkan jumlah"}, is(0)},
      {"abc", cashBad, discountBad, bookBad, priceBad},
      {"1234567890123456", cashBad, discountBad, bookLong, priceBad},
      // Forms shops write, and near misses that must not become another amount.
      {"  rp.1.250.000 ", is(1250000), is(1250000), is(1250000), is(1250000)},
      {QString::fromUtf8("Rp\u00a01.250.000"), is(1250000), is(1250000), is(1250000),
       is(1250000)},  // as the cash book shows it
      {"50.000,0", is(50000), is(50000), is(50000), is(50000)},
      {"12,50", cashBad, discountBad, is(12.5), is(12.5)},
      {"1.00", cashBad, discountBad, bookBad, priceBad},
      {"1.0000", cashBad, discountBad, bookBad, priceBad},
      {"50,000", cashBad, discountBad, bookBad, priceBad},
      {"1000.000", cashBad, discountBad, bookBad, priceBad},
      {".500", cashBad, discountBad, bookBad, priceBad},
      {"15.000,", cashBad, discountBad, bookBad, priceBad},
      {"0", is(0), is(0), {std::nullopt, "Jumlah harus lebih dari 0"}, is(0)},
      {"0,00", is(0), is(0), {std::nullopt, "Jumlah harus lebih dari 0"}, is(0)},
      {"   ", is(0), is(0), bookBad, is(0)},
      {"Rp", is(0), is(0), bookBad, is(0)},
      {"-5.000", cashBad, discountBad, bookBad, priceBad},
      {"+5000", cashBad, discountBad, bookBad, priceBad},
      {"1e5", cashBad, discountBad, bookBad, priceBad},
      {"inf", cashBad, discountBad, bookBad, priceBad},
      {"12 500", cashBad, discountBad, bookBad, priceBad},
      {"15.000 Rp", cashBad, discountBad, bookBad, priceBad},
      {QString::fromUtf8("\xd9\xa5"), cashBad, discountBad, bookBad, priceBad},  // an Arabic-Indic five
      {"999.999.999.999.999", is(999999999999999.0), is(999999999999999.0), is(999999999999999.0), is(999999999999999.0)},
      {"9.999.999.999.999.999", cashBad, discountBad, bookLong, priceBad},
      {"9999999999999,99", cashBad, discountBad, is(9999999999999.99), is(9999999999999.99)},
      {QString(400, u'9'), cashBad, discountBad, bookLong, priceBad},
  };
  // Both the value and the error are compared, so a field that reads an amount but also sets an
  // error still fails.
  const auto check = [](Field field, const QString& text, const Outcome& expected) {
    const MoneyInput::FieldReading read = MoneyInput::readField(field, text);
    EXPECT_EQ(read.value, expected.value);
    EXPECT_EQ(read.error, QString::fromUtf8(expected.error));
  };
  for (const Case& c : cases) {
    // Only the first 24 characters go into the trace, keeping the 400-digit row readable.
    SCOPED_TRACE(c.text.left(24).toStdString());
    {
      SCOPED_TRACE("cash received");
      check(Field::cashReceived, c.text, c.cash);
    }
    {
      SCOPED_TRACE("nominal discount");
      check(Field::nominalDiscount, c.text, c.discount);
    }
    {
      SCOPED_TRACE("cash book");
      check(Field::cashBook, c.text, c.book);
    }
    {
      SCOPED_TRACE("laundry price");
      check(Field::laundryPrice, c.text, c.price);
    }
  }
}

// Percentages and laundry quantities keep their own rule: one decimal mark
// of either kind.
TEST(MoneyInputTest, PercentFieldsKeepTheirOwnRule) {
  // Here "12.5" is a decimal rather than a malformed thousands group, and empty text gives no
  // value instead of 0.
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"12,5", 12.5}, {"12.5", 12.5}, {"15", 15}, {"", std::nullopt}, {"1.2.3", std::nullopt}, {"abc", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PercentInput::parse(QString::fromUtf8(c.text)), c.expected);
  }
}

// Confirmation is needed only when cash is strictly more than 100 times the total, or when
// anything is received against a zero total.
TEST(MoneyInputTest, CashFarAboveTheTotalAsksForConfirmation) {
  EXPECT_FALSE(MoneyInput::needsCashConfirmation(5000000, 50000));  // exactly 100 times
  EXPECT_TRUE(MoneyInput::needsCashConfirmation(5000001, 50000));
  EXPECT_FALSE(MoneyInput::needsCashConfirmation(50000, 50000));
  EXPECT_TRUE(MoneyInput::needsCashConfirmation(500, 0));  // anything for nothing to pay
  EXPECT_FALSE(MoneyInput::needsCashConfirmation(0, 0));
  // Both amounts are printed with dots as thousands separators and no decimals.
  EXPECT_EQ(MoneyInput::cashConfirmationText(5000000000, 50000),
            "Uang diterima Rp5.000.000.000, lebih dari 100 kali total Rp50.000. Jumlah ini benar?");
}

}  // namespace
