/*
 * Turns the cart into the body that opens a new bill, leaving out optional keys that are unset,
 * blank or not above 0.
 */
#include "models/open_bill_request.h"

Json OpenBillRequest::toJson() const {
  Json body = Json::object();
  if (customerId) body["customer_id"] = *customerId;
  // A blank order name is left out; any other name is sent trimmed.
  if (orderName && !orderName->trimmed().isEmpty()) body["order_name"] = JsonRead::toStd(orderName->trimmed());
  if (guestCount && *guestCount > 0) body["guest_count"] = *guestCount;
  if (discountAmount > 0) {
    body["discount_amount"] = double(discountAmount);
    // Any discount type other than percent goes out as "flat".
    body["discount_type"] = discountType == DiscountType::percent ? "percent" : "flat";
    body["discount_value"] = double(discountValue);
  }
  Json list = Json::array();
  // Each SaleItemPayload goes in through its own JSON conversion, in cart order.
  for (const auto& item : items) list.push_back(item);
  body["items"] = std::move(list);
  return body;
}
