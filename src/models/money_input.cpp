#include "models/money_input.h"

#include <QLocale>

namespace MoneyInput {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<double> parse(const QString& text) {
  double value = 0;
  int digits = 0;
  for (const QChar c : text.trimmed()) {
    if (c == u'.' || c == u',') continue;
    if (!isDigit(c)) return std::nullopt;
    if (++digits > kMaxDigits) return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

std::optional<double> parseDecimal(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() > 2 * kMaxDigits) return std::nullopt;  // no sound price is this long
  const qsizetype comma = trimmed.indexOf(u',');
  const QStringView whole = comma < 0 ? QStringView(trimmed) : QStringView(trimmed).left(comma);
  const QStringView fraction = comma < 0 ? QStringView() : QStringView(trimmed).mid(comma + 1);

  // The same number in the C locale's plain form, converted once at the end
  // so that "0,3" reads the real number nearest to three tenths.
  QString plain;
  int group = 0;
  bool grouped = false;
  for (const QChar c : whole) {
    if (c == u'.') {
      // The first group has one to three digits, every later one three.
      if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
      grouped = true;
      group = 0;
      continue;
    }
    if (!isDigit(c)) return std::nullopt;
    plain.append(c);
    ++group;
  }
  if (group == 0 || (grouped && group != 3)) return std::nullopt;
  if (comma >= 0) {
    if (fraction.isEmpty() || fraction.size() > 2) return std::nullopt;
    plain.append(u'.');
    for (const QChar c : fraction) {
      if (!isDigit(c)) return std::nullopt;
      plain.append(c);
    }
  }
  if (plain.size() - (comma >= 0 ? 1 : 0) > kMaxDigits) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(plain, &ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace MoneyInput
