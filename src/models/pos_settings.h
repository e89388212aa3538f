#pragma once

#include <optional>

#include "config/preference_keys.h"
#include "models/json_reader.h"

// The tenant's three till switches (the defaults are those of their cache).
struct PosSettings {
  bool allowZeroQty = PreferenceKeys::posAllowZeroQty.defaultValue;
  bool requireCustomer = PreferenceKeys::posRequireCustomer.defaultValue;
  bool autoPrintReceipt = PreferenceKeys::posAutoPrintReceipt.defaultValue;

  // Never fails: only JSON true turns the first two on, only JSON false
  // turns automatic printing off.
  static PosSettings fromJson(const Json& json);
  Json toJson() const;
  PosSettings copyWith(std::optional<bool> allowZeroQty = std::nullopt,
                       std::optional<bool> requireCustomer = std::nullopt,
                       std::optional<bool> autoPrintReceipt = std::nullopt) const;

  bool operator==(const PosSettings&) const = default;
};
