#pragma once

#include <QList>

#include "models/cart_item.h"
#include "models/json_reader.h"

// A round: lines added to an open bill at the version the till last saw
// (POST "/bills/{id}/items").
struct AddBillItemsRequest {
  qint64 version = 0;
  QList<SaleItemPayload> items;

  Json toJson() const;
};
