#pragma once

#include <QDate>
#include <QDateTime>

// The laundry report's date range and its rules, without widgets.
struct LaundryReportRange {
  QDate start;
  QDate end;

  // The month of `today`: its first and its last day.
  static LaundryReportRange monthOf(const QDate& today);

  // A picked start moves the end up to it when the end lay before; a picked
  // end moves the start down to it when the start lay after.
  void pickStart(const QDate& picked);
  void pickEnd(const QDate& picked);

  bool operator==(const LaundryReportRange&) const = default;

  // What the pickers allow: from 1 January 2020 to the day one day (86400
  // seconds) after `now`.
  static QDate firstSelectable();
  static QDate lastSelectable(const QDateTime& now);
  // `date` moved into [first, last]. The toolkit's calendar would do the
  // same without telling; the report does it itself so the stored range and
  // the request always agree with what the picker showed.
  static QDate clampToSelectable(const QDate& date, const QDateTime& now);
};
