/*
 * Reads one add-on option; is_active falls back to true and is_default to false.
 */
#include "models/modifier_option.h"

ModifierOption ModifierOption::fromJson(const Json& json) {
  JsonRead::requireObject(json, "option");
  ModifierOption o;
  o.id = JsonRead::integer(json, "id");
  o.name = JsonRead::text(json, "name");
  o.price = JsonRead::number(json, "price");
  o.isDefault = JsonRead::boolean(json, "is_default", false);
  o.isActive = JsonRead::boolean(json, "is_active", true);
  // The group id is read only to check its type.
  JsonRead::integer(json, "modifier_group_id");
  return o;
}
