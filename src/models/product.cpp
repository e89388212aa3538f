/*
 * Reads a catalogue product, keeping the fields the till uses and reading a further set of keys
 * only to check their types. The inventory mode is normalised by resolveInventoryMode, so
 * tracksOwnStock and isRecipe compare against one of three known words.
 */
#include "models/product.h"

#include "models/category.h"
#include "models/record_list.h"

Product Product::fromJson(const Json& json) {
  JsonRead::requireObject(json, "product");
  Product p;
  p.id = JsonRead::integer(json, "id");
  p.name = JsonRead::text(json, "name");
  p.sku = JsonRead::text(json, "sku");
  p.sellPrice = JsonRead::number(json, "sell_price");
  p.image = JsonRead::optText(json, "image");
  p.variants = RecordList::read<ProductVariant>(json, "variants");
  auto mode = json.find("inventory_mode");
  // A missing key passes nullptr, which resolves to track_stock.
  p.inventoryMode = resolveInventoryMode(mode == json.end() ? nullptr : &*mode);

  // None of the reads from here on are kept; the nested category is parsed and discarded only to
  // check its shape.
  JsonRead::integer(json, "category_id");
  for (const char* key : {"brand_id", "supplier_id", "platform_product_id", "stock"}) JsonRead::optInteger(json, key);
  for (const char* key : {"barcode", "description", "source"}) JsonRead::optText(json, key);
  JsonRead::number(json, "base_price");
  JsonRead::integer(json, "min_stock");
  JsonRead::text(json, "unit");
  JsonRead::boolean(json, "is_active", true);
  if (const Json* category = JsonRead::object(json, "category")) Category::fromJson(*category);
  JsonRead::optBoolean(json, "to_kitchen");
  return p;
}

QString Product::resolveInventoryMode(const Json* value) {
  QString mode;
  // Only a string is used, and it is trimmed. The match below is case-sensitive: " recipe "
  // becomes recipe, but "Recipe" falls to track_stock.
  if (value && value->is_string()) mode = JsonRead::toQString(value->get_ref<const std::string&>()).trimmed();
  if (mode == QLatin1String("recipe") || mode == QLatin1String("none") || mode == QLatin1String("track_stock"))
    return mode;
  // Anything else, including null or an unknown word, becomes track_stock.
  return QStringLiteral("track_stock");
}
