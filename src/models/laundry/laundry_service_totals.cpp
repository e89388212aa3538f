/*
 * Parses one per-service row of the laundry report. lenientCount is public, so LaundryReport also
 * uses it for the report's own total_orders.
 */
#include "models/laundry/laundry_service_totals.h"

#include <algorithm>

qint64 LaundryServiceTotals::lenientCount(const Json& object, std::string_view key) {
  auto it = object.find(std::string(key));
  // Only a JSON number reaches JsonRead::whole; any other value, or no value, counts as 0.
  if (it == object.end() || !it->is_number()) return 0;
  try {
    // A negative count such as -2 clamps to 0.
    return std::max<qint64>(0, JsonRead::whole(object, key));  // below 0 means none
  } catch (const JsonReadError&) {
    return 0;  // beyond the 64-bit range
  }
}

LaundryServiceTotals LaundryServiceTotals::fromJson(const Json& json) {
  JsonRead::requireObject(json, "service");
  LaundryServiceTotals row;
  row.serviceName = JsonRead::text(json, "service_name", QStringLiteral("-"));
  // The count cannot throw, so a bad order_count never rejects the row.
  row.orderCount = lenientCount(json, "order_count");
  row.totalQty = JsonRead::number(json, "total_qty");
  row.totalAmount = JsonRead::number(json, "total_amount");
  return row;
}
