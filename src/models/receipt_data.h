#pragma once

#include "models/json_reader.h"

// The record of one receipt to print: text keys to values of mixed type,
// kept in build order. Amounts are real numbers, "points_earned" and item
// quantities integers; the printer refuses a receipt whose amount is stored
// as an integer, so only the writers below should build one.
class ReceiptData {
 public:
  ReceiptData() : values_(Json::object()) {}
  explicit ReceiptData(Json values) : values_(std::move(values)) {}

  const Json& values() const { return values_; }

 private:
  Json values_;
};
