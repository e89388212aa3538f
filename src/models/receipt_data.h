#pragma once

#include "models/json_reader.h"

struct SaleResponse;

// The record of one receipt to print: text keys to values of mixed type,
// kept in build order. Amounts are real numbers, "points_earned" and item
// quantities integers; the printer refuses a receipt whose amount is stored
// as an integer, so receipts are built by the two writers below.
class ReceiptData {
 public:
  ReceiptData() : values_(Json::object()) {}
  explicit ReceiptData(Json values) : values_(std::move(values)) {}

  // After a sale or a bill settlement: the server's answer and the amount
  // paid from the payment page. The change is what was paid above the
  // server's grand total, else 0.
  static ReceiptData afterSale(const SaleResponse& sale, double amountPaid);
  // A past sale printed again: the stored amounts and change, marked as a
  // reprint, without add-on lines.
  static ReceiptData forReprint(const SaleResponse& sale);

  const Json& values() const { return values_; }

 private:
  Json values_;
};
