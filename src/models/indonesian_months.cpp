#include "models/indonesian_months.h"

#include <QLocale>

#include <array>

namespace {

// Qt's Indonesian short form of August is "Agu"; our day labels write "Agt",
// so the abbreviations stay a table of their own.
constexpr std::array<const char*, 12> kAbbreviations = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                                        "Jul", "Agt", "Sep", "Okt", "Nov", "Des"};

}  // namespace

QString indonesianMonthAbbreviation(int month) {
  if (month < 1 || month > 12) return {};
  return QString::fromLatin1(kAbbreviations[std::size_t(month - 1)]);
}

QString indonesianMonthName(int month) {
  // QLocale gives "" for a month outside 1..12.
  static const QLocale indonesian(QLocale::Indonesian);
  return indonesian.monthName(month, QLocale::LongFormat);
}
