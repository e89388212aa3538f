#pragma once

#include <QString>

#include <optional>

// Every rupiah amount a person types (cash received, a nominal discount, the
// cash book's "Jumlah", a laundry price) is read here, as Indonesians write
// it: "." followed by exactly three digits groups thousands and "," starts
// the decimals, so "15.000" is fifteen thousand, "50.000,00" fifty thousand
// and "1,5" one and a half. "Rp" (or "Rp.") in front and blanks around the
// number are allowed. A text that is not one amount in this form ("1.2.3",
// "1.00", "15.000,555", a sign, letters, digits of other scripts) is refused,
// never read as some other number. Percentages and quantities have their own
// reader (PercentInput).
namespace MoneyInput {

// A real number holds every amount of up to 15 digits exactly; longer ones
// would be rounded on the way to the server, so they are refused instead.
inline constexpr int kMaxDigits = 15;

// What the amount may carry after ",": whole rupiah allows only ",0" or
// ",00"; sen allows up to two decimals.
enum class Fraction { wholeRupiah, sen };

enum class Refusal { empty, unreadable, tooLong };

struct Reading {
  std::optional<double> value;
  Refusal refusal = Refusal::empty;  // why there is no value
};

Reading read(const QString& text, Fraction fraction);

// The rupiah fields and what each says when it refuses what was typed.
enum class Field {
  cashReceived,     // the payment page's "Jumlah Bayar": whole rupiah, empty is 0
  nominalDiscount,  // the discount dialog's "Nilai Diskon" as Rp: whole rupiah, empty is 0
  cashBook,         // the cash book's "Jumlah": sen allowed, required and above 0
  laundryPrice,     // a manual laundry row's "Harga Satuan": sen allowed, empty is 0
};

struct FieldReading {
  std::optional<double> value;
  QString error;  // the field's text when value is none
};

FieldReading readField(Field field, const QString& text);

// Cash received that is more than this many times the amount to pay is far
// more likely a slip of the finger than real money, so it is confirmed first.
inline constexpr double kImplausibleCashFactor = 100;
bool needsCashConfirmation(double received, double total);
QString cashConfirmationText(double received, double total);

// Shown by the cash book for an amount of more than 15 digits: it would
// reach the server rounded to another amount.
inline constexpr const char* kTooLong = "Jumlah terlalu besar: paling banyak 15 digit";

}  // namespace MoneyInput
