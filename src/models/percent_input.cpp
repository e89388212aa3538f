#include "models/percent_input.h"

#include <QLocale>

#include "models/money_input.h"

namespace PercentInput {

std::optional<double> parse(const QString& text) {
  // Rebuilt in the C locale's plain form and converted once, so that "0,3"
  // reads the real number nearest to three tenths.
  QString plain;
  int digits = 0;
  bool afterMark = false;
  for (const QChar c : text.trimmed()) {
    if (c == u'.' || c == u',') {
      if (afterMark) return std::nullopt;
      afterMark = true;
      plain.append(u'.');
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    if (++digits > MoneyInput::kMaxDigits) return std::nullopt;
    plain.append(c);
  }
  if (digits == 0) return std::nullopt;
  if (plain.startsWith(u'.')) plain.prepend(u'0');
  if (plain.endsWith(u'.')) plain.chop(1);
  bool ok = false;
  const double value = QLocale::c().toDouble(plain, &ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace PercentInput
