#pragma once

#include <optional>

#include "models/json_reader.h"

// The tenant's three till switches.
struct POSSettings {
  bool allowZeroQty = false;
  bool requireCustomer = false;
  bool autoPrintReceipt = true;

  // Never fails: only JSON true turns the first two on, only JSON false
  // turns automatic printing off.
  static POSSettings fromJson(const Json& json);
  Json toJson() const;
  POSSettings copyWith(std::optional<bool> allowZeroQty = std::nullopt, std::optional<bool> requireCustomer = std::nullopt,
                       std::optional<bool> autoPrintReceipt = std::nullopt) const;

  bool operator==(const POSSettings&) const = default;
};
