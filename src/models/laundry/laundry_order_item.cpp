#include "models/laundry/laundry_order_item.h"

LaundryOrderItem LaundryOrderItem::fromJson(const Json& json) {
  JsonRead::requireObject(json, "item");
  LaundryOrderItem item;
  item.serviceName = JsonRead::text(json, "service_name");
  item.unit = JsonRead::text(json, "unit");
  item.quantity = JsonRead::number(json, "quantity");
  item.note = JsonRead::text(json, "note");
  // Not kept, but a price that is not a number means the answer is not ours.
  JsonRead::optNumber(json, "unit_price");
  JsonRead::optNumber(json, "subtotal");
  return item;
}
