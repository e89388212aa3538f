/*
 * Reads one attribute value. Its nested attribute type is read for its checks, but a failure there
 * is ignored and nothing of it is kept.
 */
#include "models/variant_option_detail.h"

#include "models/variant_type.h"

VariantOptionDetail VariantOptionDetail::fromJson(const Json& json) {
  JsonRead::requireObject(json, "variant_option");
  VariantOptionDetail d;
  d.value = JsonRead::text(json, "value");
  // These ids can still fail the read, unlike the nested type below.
  JsonRead::integer(json, "id");
  JsonRead::integer(json, "variant_type_id");
  // A malformed attribute never costs the option its value.
  if (auto it = json.find("variant_type"); it != json.end() && it->is_object()) {
    try {
      // The result is discarded, and a read error is swallowed so the value survives.
      VariantType::fromJson(*it);
    } catch (const JsonReadError&) {
    }
  }
  return d;
}
