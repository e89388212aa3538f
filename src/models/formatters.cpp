#include "models/formatters.h"

#include "models/indonesian_months.h"

#include <cmath>

QString formatRupiah(double amount) {
  // Amounts come from arithmetic on server numbers; a NaN or infinity must
  // not reach the screen or the receipt as "nan".
  if (!std::isfinite(amount)) amount = 0.0;
  // Adding 0.0 turns a rounded -0 into 0, so -0.4 shows as "Rp0", not "Rp-0".
  const double rounded = std::round(amount) + 0.0;
  const QString digits = QString::number(std::fabs(rounded), 'f', 0);

  QString grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 4);
  grouped += QLatin1String("Rp");
  if (rounded < 0) grouped += QLatin1Char('-');
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char('.');
    grouped += digits[i];
  }
  return grouped;
}

QString toApiDate(const QDateTime& date) {
  const QDate d = date.date();
  if (!d.isValid()) return {};
  return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString formatDayMonthYear(const QDateTime& date) {
  const QDate d = date.date();
  if (!d.isValid()) return {};
  return QStringLiteral("%1 %2 %3").arg(d.day()).arg(indonesianMonthAbbreviation(d.month())).arg(d.year());
}
