/*
 * Reads one line of a recorded sale or open bill, taking either flat fields or nested product and
 * variant objects. Some fields are read only for their checks.
 */
#include "models/sale_item_response.h"

#include "models/record_list.h"

SaleItemResponse SaleItemResponse::fromJson(const Json& json) {
  JsonRead::requireObject(json, "item");
  SaleItemResponse item;
  // A present product_name wins. The nested product's name is used only when it is missing, and
  // with neither the name stays empty.
  if (!JsonRead::isMissing(json, "product_name")) {
    item.productName = JsonRead::text(json, "product_name");
  } else if (const Json* product = JsonRead::object(json, "product")) {
    item.productName = JsonRead::text(*product, "name");
  }
  if (!JsonRead::isMissing(json, "variant_name")) {
    item.variantName = JsonRead::optText(json, "variant_name");
  } else if (const Json* variant = JsonRead::object(json, "variant")) {
    // Without variant_name, the nested variant's sku stands in as the variant name.
    item.variantName = JsonRead::optText(*variant, "sku");
  }
  item.quantity = JsonRead::integer(json, "quantity");
  // unit_price is preferred; price is read only when unit_price is missing.
  item.unitPrice = JsonRead::isMissing(json, "unit_price") ? JsonRead::number(json, "price")
                                                           : JsonRead::number(json, "unit_price");
  item.subtotal = JsonRead::number(json, "subtotal");
  // Modifiers are read only when they form a list, and any other value leaves them empty. Within a
  // list, one bad element fails the whole line.
  if (auto it = json.find("modifiers"); it != json.end() && it->is_array())
    item.modifiers = RecordList::fromArray<SaleItemModifierResponse>(*it, "modifiers");
  JsonRead::integer(json, "id");
  JsonRead::integer(json, "product_id");
  JsonRead::optInteger(json, "product_variant_id");
  JsonRead::number(json, "discount");
  return item;
}
