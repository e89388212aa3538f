/*
 * Reads one category object's id and name through the JsonRead helpers.
 */
#include "models/category.h"

Category Category::fromJson(const Json& json) {
  JsonRead::requireObject(json, "category");
  Category c;
  c.id = JsonRead::integer(json, "id");
  c.name = JsonRead::text(json, "name");
  JsonRead::optInteger(json, "parent_id");
  JsonRead::text(json, "slug");
  return c;
}
