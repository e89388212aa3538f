/*
 * Keeps the range in order: each pick pulls the other end along instead of refusing the pick.
 */
#include "screens/laundry/laundry_report_range.h"

#include <algorithm>

LaundryReportRange LaundryReportRange::monthOf(const QDate& today) {
  const QDate first(today.year(), today.month(), 1);
  // For any day in February 2024, the range is 1 to 29 February: the first of the next month, less
  // one day.
  return {first, first.addMonths(1).addDays(-1)};
}

void LaundryReportRange::pickStart(const QDate& picked) {
  start = picked;
  if (end < picked) end = picked;
}

void LaundryReportRange::pickEnd(const QDate& picked) {
  end = picked;
  if (start > picked) start = picked;
}

QDate LaundryReportRange::firstSelectable() { return QDate(2020, 1, 1); }

// Late on 31 January, adding a day of seconds gives 1 February as the last day.
QDate LaundryReportRange::lastSelectable(const QDateTime& now) { return now.addSecs(86400).date(); }

QDate LaundryReportRange::clampToSelectable(const QDate& date, const QDateTime& now) {
  return std::clamp(date, firstSelectable(), lastSelectable(now));
}
