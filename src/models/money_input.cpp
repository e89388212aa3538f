#include "models/money_input.h"

namespace MoneyInput {

std::optional<double> parse(const QString& text) {
  constexpr int kMaxDigits = 15;
  double value = 0;
  int digits = 0;
  for (const QChar c : text.trimmed()) {
    if (c == u'.' || c == u',') continue;
    if (c < u'0' || c > u'9') return std::nullopt;
    if (++digits > kMaxDigits) return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

}  // namespace MoneyInput
