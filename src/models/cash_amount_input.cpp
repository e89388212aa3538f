/*
 * Checks the cash book's amount field with two patterns. filter() keeps the leading part that has
 * the amount's shape. parse() and validate() accept only a whole text of digits with an optional
 * point and decimals, and refuse more than 15 digits.
 */
#include "models/cash_amount_input.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "models/money_input.h"

namespace CashAmountInput {

namespace {

const QRegularExpression& shape() {
  // Anchored at the start only, so the match takes the longest allowed leading part and ignores
  // whatever follows.
  static const QRegularExpression re(QStringLiteral(R"(^\d+\.?\d{0,2})"));
  return re;
}

// Only the field's own shape counts as a number: no sign, exponent, blanks
// or words such as "inf" that a general number reader accepts.
bool isNumber(const QString& text) {
  // Anchored at both ends, so one stray character refuses the whole text; "12." is accepted and
  // reads as 12.
  static const QRegularExpression whole(QStringLiteral(R"(^\d+(\.\d*)?$)"));
  return whole.match(text).hasMatch();
}

bool tooLong(const QString& text) {
  static_assert(MoneyInput::kMaxDigits == 15, "kTooLong names the limit");
  // Digits on both sides of the point count: "1234567890123.45" has 15 and passes, while one more
  // digit fails.
  return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }) > MoneyInput::kMaxDigits;
}

}  // namespace

QString filter(const QString& text) {
  const QRegularExpressionMatch match = shape().match(text);
  return match.hasMatch() ? match.captured(0) : QString();
}

std::optional<double> parse(const QString& text) {
  if (!isNumber(text) || tooLong(text)) return std::nullopt;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<QString> validate(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("Masukkan jumlah");
  if (!isNumber(text)) return QStringLiteral("Jumlah tidak valid");
  if (tooLong(text)) return QString::fromUtf8(kTooLong);
  const std::optional<double> value = parse(text);
  if (!value) return QStringLiteral("Jumlah tidak valid");
  // Texts such as "0" or "0.00" pass every shape check and are refused only here.
  if (*value <= 0) return QStringLiteral("Jumlah harus lebih dari 0");
  return std::nullopt;
}

}  // namespace CashAmountInput
