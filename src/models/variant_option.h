#pragma once

#include <optional>

#include "models/json_reader.h"
#include "models/variant_option_detail.h"

// The link between a variant and one attribute value.
struct VariantOption {
  std::optional<VariantOptionDetail> variantOption;

  static VariantOption fromJson(const Json& json);
};
