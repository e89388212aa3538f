/*
 * Builds a LaundryReport from the server's report object: an order count that never fails, the
 * summed amount, and one LaundryServiceTotals row for each element of "services".
 */
#include "models/laundry/laundry_report.h"

LaundryReport LaundryReport::fromJson(const Json& json) {
  JsonRead::requireObject(json, "report");
  LaundryReport report;
  report.totalOrders = LaundryServiceTotals::lenientCount(json, "total_orders");
  report.totalAmount = JsonRead::number(json, "total_amount");
  auto services = json.find("services");
  // A missing or non-array "services" leaves the list empty instead of failing the report.
  if (services != json.end() && services->is_array())
    report.services =
        JsonRead::objectList(json, "services", [](const Json& e) { return LaundryServiceTotals::fromJson(e); });
  return report;
}
