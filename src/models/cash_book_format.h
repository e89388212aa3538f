#pragma once

#include <QDateTime>
#include <QString>

// The cash book's own text forms. The amount is written out here rather than
// taken from the locale, whose currency text varies between systems; the
// month name is Qt's own Indonesian one, which no system setting changes.
namespace CashBookFormat {

// "Rp 1.250.000": whole rupiah (halves away from zero), "." between groups
// of three, one blank after the symbol; a negative amount reads
// "-Rp 1.250.000".
QString money(double amount);

// "05 Agu 2026": two-digit day, the Indonesian short month name, the year.
// An invalid date gives "".
QString date(const QDateTime& date);

}  // namespace CashBookFormat
