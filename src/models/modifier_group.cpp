/*
 * Builds a ModifierGroup from JSON. Its options go through parseOptions, which keeps only active
 * options and turns a malformed list into an empty one instead of failing the group.
 */
#include "models/modifier_group.h"

ModifierGroup ModifierGroup::fromJson(const Json& json) {
  JsonRead::requireObject(json, "modifier_group");
  ModifierGroup g;
  g.id = JsonRead::integer(json, "id");
  g.name = JsonRead::text(json, "name");
  g.isRequired = JsonRead::boolean(json, "is_required", false);
  g.minSelect = JsonRead::integer(json, "min_select");
  g.maxSelect = JsonRead::integer(json, "max_select");
  g.isActive = JsonRead::boolean(json, "is_active", true);
  auto it = json.find("options");
  // A missing "options" key passes nullptr, which parseOptions reads as no options.
  g.options = parseOptions(it == json.end() ? nullptr : &*it);
  // sort_order is read only to check its type; the value is not kept.
  JsonRead::integer(json, "sort_order");
  return g;
}

QList<ModifierOption> ModifierGroup::parseOptions(const Json* value) {
  if (!value || !value->is_array()) return {};
  QList<ModifierOption> out;
  try {
    for (const Json& element : *value) {
      // One non-object element empties the whole list; it does not just skip that element.
      if (!element.is_object()) return {};
      ModifierOption option = ModifierOption::fromJson(element);
      // Inactive options are dropped here, which is why options holds only active ones.
      if (option.isActive) out.append(std::move(option));
    }
  } catch (const JsonReadError&) {
    return {};
  }
  return out;
}
