/*
 * Builds the JSON body of a sale. Optional fields are written only when they are set. Texts are
 * trimmed before they are sent.
 */
#include "models/create_sale_request.h"

Json CreateSaleRequest::toJson() const {
  Json body = Json::object();
  if (customerId) body["customer_id"] = *customerId;
  body["payment_method"] = JsonRead::toStd(paymentMethod);
  body["discount_amount"] = double(discountAmount);
  // The till never charges tax or redeems points itself; the server works
  // those out.
  body["tax_amount"] = 0.0;
  body["amount_paid"] = double(amountPaid);
  body["points_redeemed"] = 0;
  if (loyaltyType) body["loyalty_type"] = JsonRead::toStd(*loyaltyType);
  // A voucher code or order name that is blank after trimming is left out entirely, so "  " sends
  // no key at all.
  if (voucherCode && !voucherCode->trimmed().isEmpty()) body["voucher_code"] = JsonRead::toStd(voucherCode->trimmed());
  if (orderName && !orderName->trimmed().isEmpty()) body["order_name"] = JsonRead::toStd(orderName->trimmed());
  Json list = Json::array();
  for (const auto& item : items) list.push_back(item);
  body["items"] = std::move(list);
  return body;
}
