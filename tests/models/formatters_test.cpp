/*
 * Checks the shared display formatters: rupiah amounts, API dates, day-month-year labels and the
 * Indonesian month name helpers. The cash book's month abbreviations are set beside the day labels
 * to show where the two differ.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>
#include <limits>

#include "models/cash_book_format.h"
#include "models/formatters.h"
#include "models/indonesian_months.h"

namespace {

// Unlike the cash book, there is no space after "Rp" and the minus follows it ("Rp-1.500"). Halves
// round away from zero (2.5 gives Rp3, -2.5 gives Rp-3), -0.4 gives Rp0, and NaN or infinity also
// give Rp0.
TEST(FormattersTest, Rupiah) {
  struct Case {
    double amount;
    const char* expected;
  } cases[] = {
      {0, "Rp0"},
      {15000, "Rp15.000"},
      {999, "Rp999"},
      {1000, "Rp1.000"},
      {1499.6, "Rp1.500"},
      {1499.4, "Rp1.499"},
      {999.5, "Rp1.000"},
      {2.5, "Rp3"},
      {-2.5, "Rp-3"},
      {-1500, "Rp-1.500"},
      {-999, "Rp-999"},
      {-0.4, "Rp0"},
      {1234567, "Rp1.234.567"},
      {12345678.9, "Rp12.345.679"},
      {123456789012, "Rp123.456.789.012"},
      {1e18, "Rp1.000.000.000.000.000.000"},
      {std::numeric_limits<double>::quiet_NaN(), "Rp0"},
      {std::numeric_limits<double>::infinity(), "Rp0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(formatRupiah(c.amount), QString(c.expected));
  }
}

TEST(FormattersTest, Dates) {
  // The Jakarta zone is used only to build a date whose own fields differ from its UTC fields.
  const QTimeZone jakarta("Asia/Jakarta");
  struct Case {
    QDateTime date;
    const char* api;
    const char* label;
  } cases[] = {
      {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "2024-03-05", "5 Mar 2024"},
      {QDateTime(QDate(2024, 8, 5), QTime(13, 30)), "2024-08-05", "5 Agt 2024"},
      {QDateTime(QDate(2023, 12, 31), QTime(23, 59)), "2023-12-31", "31 Des 2023"},
      {QDateTime(QDate(999, 1, 1), QTime(0, 0)), "999-01-01", "1 Jan 999"},
      // The date's own fields, not converted: 01:00 in Jakarta is still the
      // previous day in UTC.
      {QDateTime(QDate(2024, 5, 1), QTime(1, 0), jakarta), "2024-05-01", "1 Mei 2024"},
      {QDateTime(QDate(2024, 10, 9), QTime(0, 0), QTimeZone::utc()), "2024-10-09", "9 Okt 2024"},
      {QDateTime(), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.api);
    // An invalid date gives empty text in both forms. A year below 1000 is not zero-padded, and
    // the label's day is not padded either.
    EXPECT_EQ(toApiDate(c.date), QString(c.api));
    EXPECT_EQ(formatDayMonthYear(c.date), QString(c.label));
  }

  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agt", "Sep", "Okt", "Nov", "Des"};
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    // Day 15 at noon keeps every month well inside its dates, so only the month abbreviation
    // varies.
    EXPECT_EQ(formatDayMonthYear(QDateTime(QDate(2025, m, 15), QTime(12, 0))), QString("15 %1 2025").arg(months[m - 1]));
  }
}

// The long names and the cash book's short ones come from Qt's Indonesian
// locale data; only the day labels' abbreviations are our own ("Agt").
TEST(FormattersTest, MonthNames) {
  // The day label and the cash book differ only for August ("Agt" against "Agu").
  const struct {
    const char* name;
    const char* cashBook;
    const char* label;
  } months[] = {
      {"Januari", "Jan", "Jan"},   {"Februari", "Feb", "Feb"}, {"Maret", "Mar", "Mar"},    {"April", "Apr", "Apr"},
      {"Mei", "Mei", "Mei"},       {"Juni", "Jun", "Jun"},     {"Juli", "Jul", "Jul"},     {"Agustus", "Agu", "Agt"},
      {"September", "Sep", "Sep"}, {"Oktober", "Okt", "Okt"},  {"November", "Nov", "Nov"}, {"Desember", "Des", "Des"},
  };
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    const auto& month = months[m - 1];
    EXPECT_EQ(indonesianMonthName(m), QString(month.name));
    EXPECT_EQ(indonesianMonthAbbreviation(m), QString(month.label));
    EXPECT_EQ(CashBookFormat::date(QDateTime(QDate(2026, m, 7), QTime(8, 0))), QString("07 %1 2026").arg(month.cashBook));
  }
  // Months outside 1 to 12 give empty text rather than failing.
  for (int outside : {0, 13, -1}) {
    EXPECT_EQ(indonesianMonthName(outside), "") << outside;
    EXPECT_EQ(indonesianMonthAbbreviation(outside), "") << outside;
  }
}

}  // namespace
