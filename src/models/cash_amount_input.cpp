#include "models/cash_amount_input.h"

#include <QRegularExpression>

#include <cmath>

namespace CashAmountInput {

namespace {

const QRegularExpression& shape() {
  static const QRegularExpression re(QStringLiteral(R"(^\d+\.?\d{0,2})"));
  return re;
}

}  // namespace

QString filter(const QString& text) {
  const QRegularExpressionMatch match = shape().match(text);
  return match.hasMatch() ? match.captured(0) : QString();
}

std::optional<double> parse(const QString& text) {
  // Only the field's own shape counts as a number: no sign, exponent, blanks
  // or words such as "inf" that a general number reader accepts.
  static const QRegularExpression whole(QStringLiteral(R"(^\d+(\.\d*)?$)"));
  if (!whole.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<QString> validate(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("Masukkan jumlah");
  const std::optional<double> value = parse(text);
  if (!value) return QStringLiteral("Jumlah tidak valid");
  if (*value <= 0) return QStringLiteral("Jumlah harus lebih dari 0");
  return std::nullopt;
}

}  // namespace CashAmountInput
