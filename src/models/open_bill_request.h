#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/cart_item.h"
#include "models/discount_type.h"
#include "models/json_reader.h"

// What saving the cart as a new bill sends (POST "/bills"). The three
// discount keys go out only with a whole-cart discount above 0.
struct OpenBillRequest {
  std::optional<qint64> customerId;
  std::optional<QString> orderName;
  std::optional<qint64> guestCount;
  double discountAmount = 0.0;
  DiscountType discountType = DiscountType::nominal;
  double discountValue = 0.0;
  QList<SaleItemPayload> items;

  Json toJson() const;
};
