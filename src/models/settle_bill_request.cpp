/*
 * Builds the JSON body for settling an open bill.
 */
#include "models/settle_bill_request.h"

Json SettleBillRequest::toJson() const {
  Json body = Json::object();
  body["version"] = version;
  body["payment_method"] = JsonRead::toStd(paymentMethod);
  body["amount_paid"] = double(amountPaid);
  // An absent loyalty type or voucher code is left out of the body, not sent as null.
  if (loyaltyType) body["loyalty_type"] = JsonRead::toStd(*loyaltyType);
  if (voucherCode) body["voucher_code"] = JsonRead::toStd(*voucherCode);
  return body;
}
