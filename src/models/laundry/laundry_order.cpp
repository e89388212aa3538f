/*
 * Reads a laundry order record. The customer's name and phone come from the order's own keys or
 * from a nested "customer" object. Items are read through objectList, so a failure names the
 * item's index. Fields that are not kept are still read, so a wrong type there fails the whole
 * order.
 */
#include "models/laundry/laundry_order.h"

namespace {

// The order's own key, else the same key of its "customer" object.
QString customerField(const Json& json, const char* ownKey, const char* nestedKey) {
  // An own key that is present wins even when it is not a text, which then fails. A "customer"
  // that is not an object gives "".
  if (!JsonRead::isMissing(json, ownKey)) return JsonRead::text(json, ownKey);
  auto customer = json.find("customer");
  if (customer != json.end() && customer->is_object()) return JsonRead::text(*customer, nestedKey);
  return {};
}

}  // namespace

std::optional<QDateTime> LaundryOrder::parseDate(const Json& object, std::string_view key) {
  auto it = object.find(std::string(key));
  if (it == object.end() || it->is_null()) return std::nullopt;
  // A non-text value such as 20240305 becomes its text form and is then rejected by the date shape
  // check, giving none.
  return JsonRead::parseIsoDate(JsonRead::textForm(*it));
}

LaundryOrder LaundryOrder::fromJson(const Json& json) {
  JsonRead::requireObject(json, "order");
  LaundryOrder order;
  order.id = JsonRead::integer(json, "id");
  order.invoiceNumber = JsonRead::text(json, "invoice_number");
  order.customerName = customerField(json, "customer_name", "name");
  order.customerPhone = customerField(json, "customer_phone", "phone");
  order.status = JsonRead::text(json, "status");
  order.total = JsonRead::number(json, "total");
  order.paymentStatus = JsonRead::text(json, "payment_status", QStringLiteral("unpaid"));
  order.createdAt = parseDate(json, "created_at");
  // An "items" value that is not a list is skipped rather than failing, and the order is left with
  // no items.
  auto items = json.find("items");
  if (items != json.end() && items->is_array())
    order.items = JsonRead::objectList(json, "items", [](const Json& e) { return LaundryOrderItem::fromJson(e); });
  // Not kept, but checked: a wrong type here means the answer is not an order.
  JsonRead::optNumber(json, "amount_paid");
  JsonRead::optText(json, "payment_method");
  JsonRead::optText(json, "note");
  parseDate(json, "ready_at");
  parseDate(json, "delivered_at");
  return order;
}
