#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/sale_item_modifier_response.h"

// A line of a recorded sale or of an open bill.
struct SaleItemResponse {
  QString productName;
  std::optional<QString> variantName;
  qint64 quantity = 0;
  double unitPrice = 0.0;
  double subtotal = 0.0;
  QList<SaleItemModifierResponse> modifiers;

  static SaleItemResponse fromJson(const Json& json);
};
