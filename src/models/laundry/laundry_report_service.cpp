/*
 * Reads one service row of a laundry report into a LaundryReportService. The order count goes
 * through the lenient reader; the name, quantity and amount go through JsonRead's ordinary
 * readers.
 */
#include "models/laundry/laundry_report_service.h"

#include <algorithm>

qint64 LaundryReportService::_lenientCount(const Json& object, std::string_view key) {
  auto it = object.find(std::string(key));
  // A missing key or a non-number (string, null, boolean) gives 0 without reaching the stricter
  // reader.
  if (it == object.end() || !it->is_number()) return 0;
  try {
    // A negative count such as -3 becomes 0.
    return std::max<qint64>(0, JsonRead::whole(object, key));  // below 0 means none
  } catch (const JsonReadError&) {
    return 0;  // beyond the 64-bit range
  }
}

LaundryReportService LaundryReportService::fromJson(const Json& json) {
  JsonRead::requireObject(json, "service");
  LaundryReportService row;
  // "-" is the fallback given to the reader for the service name.
  row.serviceName = JsonRead::text(json, "service_name", QStringLiteral("-"));
  row.orderCount = _lenientCount(json, "order_count");
  row.totalQty = JsonRead::number(json, "total_qty");
  row.totalAmount = JsonRead::number(json, "total_amount");
  return row;
}
