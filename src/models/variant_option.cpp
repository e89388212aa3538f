/*
 * Reads a variant's link to one attribute value.
 */
#include "models/variant_option.h"

VariantOption VariantOption::fromJson(const Json& json) {
  JsonRead::requireObject(json, "variant_option");
  VariantOption o;
  JsonRead::integer(json, "id");
  JsonRead::integer(json, "product_variant_id");
  JsonRead::integer(json, "variant_option_id");
  // A missing or non-object detail leaves variantOption absent. A detail that does not read is
  // dropped without failing the option, so displayName skips it.
  if (auto it = json.find("variant_option"); it != json.end() && it->is_object()) {
    try {
      o.variantOption = VariantOptionDetail::fromJson(*it);
    } catch (const JsonReadError&) {
      o.variantOption.reset();
    }
  }
  return o;
}
