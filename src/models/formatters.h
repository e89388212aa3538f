#pragma once

#include <QDateTime>
#include <QString>

// The one form for amounts and dates across screens and the receipt.

// "Rp15.000": rounded to whole rupiah (halves away from zero), "." between
// groups of three digits, no blank after "Rp"; a negative amount keeps "-".
QString formatRupiah(double amount);

// "2024-03-05" from the date's own calendar fields (no zone conversion), for
// date query parameters. An invalid date gives "".
QString toApiDate(const QDateTime& date);

// "5 Agt 2024": the day unpadded, the Indonesian month abbreviation, the year.
// An invalid date gives "".
QString formatDayMonthYear(const QDateTime& date);
