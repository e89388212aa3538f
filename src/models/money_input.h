#pragma once

#include <QString>

#include <optional>

// What a cashier types into a money field (cash received, a nominal
// discount, a manual price). "." and "," are group marks, so "50.000" and
// "50,000" both read 50000. Only digits remain after them: an empty text, a
// sign, an exponent or words such as "inf" and "nan" (which the toolkit's
// number parsing would accept) read as no amount, so they are never sent.
namespace MoneyInput {

// Whole rupiah, or nothing when the text holds no amount. Amounts beyond
// 15 digits (no till sees them) are refused rather than rounded.
std::optional<double> parse(const QString& text);

}  // namespace MoneyInput
