/*
 * Checks the date picker's selection rules through tapDay and its getters, without real mouse
 * input. Two taps form an ordered range in either order, and a third tap starts a new range. Taps
 * outside firstDay..lastDay are ignored, and initial dates are clamped to those bounds.
 * rangeOptions builds the shared Range options, and each test overrides only the fields it needs.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QPushButton>

#include "widgets/date_picker_dialog.h"

namespace {

// The bounds are fixed at 1 January 2020 to 10 March 2026. The initial dates come from the caller
// and may lie outside them.
DatePickerDialog::Options rangeOptions(QDate first, QDate last) {
  DatePickerDialog::Options o;
  o.mode = DatePickerDialog::Mode::Range;
  o.title = "Pilih rentang tanggal";
  o.initialFirst = first;
  o.initialLast = last;
  o.firstDay = QDate(2020, 1, 1);
  o.lastDay = QDate(2026, 3, 10);
  return o;
}

TEST(DatePickerDialog, TwoTapsMakeARangeInEitherOrder) {
  DatePickerDialog picker(rangeOptions(QDate(2026, 3, 10), QDate(2026, 3, 10)));
  EXPECT_EQ(picker.selection(), (DateRange{QDate(2026, 3, 10), QDate(2026, 3, 10)}));
  // After one tap only the first day is known, so selection() is empty and confirming stays
  // disabled until the second tap.
  picker.tapDay(QDate(2026, 3, 9));
  EXPECT_FALSE(picker.selection());
  EXPECT_FALSE(picker.confirmButton()->isEnabled());
  // This tap is earlier than the first one, and the range is ordered anyway: 9 then 3 March gives
  // 3–9 March.
  picker.tapDay(QDate(2026, 3, 3));
  EXPECT_EQ(picker.selection(), (DateRange{QDate(2026, 3, 3), QDate(2026, 3, 9)}));
  EXPECT_TRUE(picker.confirmButton()->isEnabled());
  EXPECT_EQ(picker.summaryText(), "3 Maret 2026 - 9 Maret 2026");
  // A third tap starts a new range; days outside the bounds do nothing.
  picker.tapDay(QDate(2026, 3, 5));
  // 11 March 2026 is one day past lastDay and 31 December 2019 one day before firstDay, so both
  // taps leave the pending first day at 5 March.
  picker.tapDay(QDate(2026, 3, 11));
  picker.tapDay(QDate(2019, 12, 31));
  EXPECT_EQ(picker.selectedFirst(), QDate(2026, 3, 5));
  EXPECT_FALSE(picker.selectedLast().isValid());
  picker.tapDay(QDate(2026, 3, 5));
  EXPECT_EQ(picker.selection(), (DateRange{QDate(2026, 3, 5), QDate(2026, 3, 5)}));
}

TEST(DatePickerDialog, OpensInsideItsBoundsInIndonesian) {
  // After "Semua" the range starts in 2000: the picker opens from its first day.
  DatePickerDialog picker(rangeOptions(QDate(2000, 1, 1), QDate(2026, 3, 10)));
  // An initial first day in 2000 is clamped up to firstDay, 1 January 2020.
  EXPECT_EQ(picker.selection(), (DateRange{QDate(2020, 1, 1), QDate(2026, 3, 10)}));
  EXPECT_EQ(picker.calendar()->minimumDate(), QDate(2020, 1, 1));
  EXPECT_EQ(picker.calendar()->maximumDate(), QDate(2026, 3, 10));
  EXPECT_EQ(picker.calendar()->locale().monthName(8), "Agustus");

  // In Day mode initialLast is an invalid QDate, and a single tap gives a range whose two ends are
  // the same day.
  DatePickerDialog::Options day = rangeOptions(QDate(2026, 8, 5), QDate());
  day.mode = DatePickerDialog::Mode::Day;
  day.lastDay = QDate(2026, 12, 1);
  DatePickerDialog single(day);
  EXPECT_EQ(single.summaryText(), "5 Agustus 2026");
  single.tapDay(QDate(2026, 8, 7));
  EXPECT_EQ(single.selection(), (DateRange{QDate(2026, 8, 7), QDate(2026, 8, 7)}));
}

}  // namespace
