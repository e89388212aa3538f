#pragma once

#include <QString>

#include <optional>

// The cash book's "Jumlah" field: digits, an optional "." and at most two
// decimals. Whatever else is typed or pasted is dropped.
namespace CashAmountInput {

// The leading part of `text` that has the amount's shape ("12,50" keeps
// "12", "7.125" keeps "7.12", ".5" and "" keep nothing).
QString filter(const QString& text);

// The field's check on submit, in order: empty, not a number, more digits
// than an amount can be held with exactly, not above 0. None when the amount
// is good.
std::optional<QString> validate(const QString& text);

// The amount the text holds, or none (as validate refuses it).
std::optional<double> parse(const QString& text);

// Shown for an amount of more than 15 digits: it would reach the server
// rounded to another amount.
inline constexpr const char* kTooLong = "Jumlah terlalu besar: paling banyak 15 digit";

}  // namespace CashAmountInput
