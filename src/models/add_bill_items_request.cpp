/*
 * Builds the round's request body: the version the till saw, then each line payload in order.
 */
#include "models/add_bill_items_request.h"

Json AddBillItemsRequest::toJson() const {
  Json body = Json::object();
  body["version"] = version;
  Json list = Json::array();
  for (const auto& item : items) list.push_back(item);
  body["items"] = std::move(list);
  return body;
}
