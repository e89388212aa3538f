#include "models/cash_book_format.h"

#include <QLocale>

#include <cmath>

#include "models/formatters.h"

namespace CashBookFormat {

QString money(double amount) {
  const double rounded = std::round(amount);
  // formatRupiah groups the digits; only the sign and the blank differ here.
  QString digits = formatRupiah(std::fabs(rounded));
  digits.remove(0, 2);  // "Rp"
  return (rounded < 0 ? QStringLiteral("-Rp ") : QStringLiteral("Rp ")) + digits;
}

QString date(const QDateTime& value) {
  if (!value.isValid()) return {};
  // The cash book writes the Indonesian locale's own short month ("Agu").
  static const QLocale indonesian(QLocale::Indonesian);
  const QDate day = value.date();
  return QStringLiteral("%1 %2 %3")
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(indonesian.monthName(day.month(), QLocale::ShortFormat))
      .arg(day.year());
}

}  // namespace CashBookFormat
