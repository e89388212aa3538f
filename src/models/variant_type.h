#pragma once

#include "models/json_reader.h"

// The attribute a variant option belongs to (such as a size). The till never
// shows it, so nothing is kept; the reader only checks what it is given.
struct VariantType {
  static VariantType fromJson(const Json& json);
};
