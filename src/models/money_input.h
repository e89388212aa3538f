#pragma once

#include <QString>

#include <optional>

// What a cashier types into a money field (cash received, a nominal
// discount). "." and "," are group marks, so "50.000" and "50,000" both read
// 50000. Only digits remain after them: an empty text, a sign, an exponent or
// words such as "inf" and "nan" (which the toolkit's number parsing would
// accept) read as no amount, so they are never sent.
namespace MoneyInput {

// A real number holds every amount of up to 15 digits exactly; longer ones
// would be rounded on the way to the server, so they are refused instead.
inline constexpr int kMaxDigits = 15;

// Whole rupiah, or nothing when the text holds no amount.
std::optional<double> parse(const QString& text);

// A price written in the Indonesian number form, which may carry sen: "."
// groups thousands and "," starts at most two decimals, so "15.000" is
// fifteen thousand, "15,5" fifteen and a half and "15.000,50" fifteen
// thousand and a half. Groups after a "." are three digits ("1.5" and
// "1.0000" are neither form and read as nothing); so do signs, blanks inside,
// letters, digits of other scripts and more than 15 digits.
std::optional<double> parseDecimal(const QString& text);

}  // namespace MoneyInput
