#include "models/percent_input.h"

namespace PercentInput {

std::optional<double> parse(const QString& text) {
  constexpr int kMaxDigits = 15;
  double whole = 0;
  double fraction = 0;
  double scale = 1;
  int digits = 0;
  bool afterMark = false;
  for (const QChar c : text.trimmed()) {
    if (c == u'.' || c == u',') {
      if (afterMark) return std::nullopt;
      afterMark = true;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    if (++digits > kMaxDigits) return std::nullopt;
    const int d = c.unicode() - u'0';
    if (afterMark) {
      scale /= 10;
      fraction += d * scale;
    } else {
      whole = whole * 10 + d;
    }
  }
  if (digits == 0) return std::nullopt;
  return whole + fraction;
}

}  // namespace PercentInput
