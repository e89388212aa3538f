#pragma once

#include "models/add_bill_items_request.h"
#include "models/json_reader.h"
#include "models/open_bill_request.h"
#include "models/settle_bill_request.h"

// The typed bill requests from the bodies a test writes down as JSON (the
// keys as they go out), so a test reads like the request it sends.
namespace kaveron::test {

inline QList<SaleItemPayload> itemsOf(const Json& body) {
  QList<SaleItemPayload> items;
  if (body.contains("items"))
    for (const Json& line : body["items"]) items.push_back(line);
  return items;
}

inline OpenBillRequest billSaveOf(const Json& body) {
  OpenBillRequest r;
  if (body.contains("customer_id")) r.customerId = body["customer_id"].get<qint64>();
  if (body.contains("order_name")) r.orderName = QString::fromStdString(body["order_name"].get<std::string>());
  if (body.contains("guest_count")) r.guestCount = body["guest_count"].get<qint64>();
  r.items = itemsOf(body);
  return r;
}

inline AddBillItemsRequest roundOf(const Json& body) {
  AddBillItemsRequest r;
  if (body.contains("version")) r.version = body["version"].get<qint64>();
  r.items = itemsOf(body);
  return r;
}

inline SettleBillRequest settlementOf(const Json& body) {
  SettleBillRequest r;
  if (body.contains("version")) r.version = body["version"].get<qint64>();
  if (body.contains("payment_method"))
    r.paymentMethod = QString::fromStdString(body["payment_method"].get<std::string>());
  if (body.contains("amount_paid")) r.amountPaid = body["amount_paid"].get<double>();
  return r;
}

}  // namespace kaveron::test
