#pragma once

#include <QString>

#include <optional>

// What a cashier types into a percentage field, and the laundry quantities:
// unlike an amount, these have a fraction, so "12,5" and "12.5" both read 12.5
// (one decimal mark, either sign). Empty text, a sign, an exponent, a second
// mark, more than 15 digits or words such as "inf" and "nan" read as no value,
// so they are never applied.
namespace PercentInput {

std::optional<double> parse(const QString& text);

}  // namespace PercentInput
