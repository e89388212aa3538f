/*
 * Reads a variant type's id and name for their checks and keeps neither.
 */
#include "models/variant_type.h"

VariantType VariantType::fromJson(const Json& json) {
  JsonRead::requireObject(json, "variant_type");
  JsonRead::integer(json, "id");
  JsonRead::text(json, "name");
  return {};
}
