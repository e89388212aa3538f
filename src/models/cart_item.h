#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/discount_type.h"
#include "models/json_reader.h"
#include "models/product.h"
#include "models/product_variant.h"
#include "models/selected_modifier.h"

// One sale line as the server expects it.
using SaleItemPayload = Json;

// One cart line. Quantity and discount change in place; every amount below is
// computed on each read so what the cart shows is what the server receives.
struct CartItem {
  Product product;
  std::optional<ProductVariant> variant;
  QList<SelectedModifier> modifiers;
  int quantity = 1;
  DiscountType discountType = DiscountType::nominal;
  double discountValue = 0.0;
  // Names the line while it lives in a cart, whatever is added or removed
  // around it; the cashier screen hands it out (0: not in a cart yet). Not
  // sent to the server.
  quint64 lineId = 0;

  double unitPrice() const;
  double modifiersPrice() const;
  // The amount taken off the line; add-ons are never discounted.
  double discount() const;
  double subtotal() const;
  QString displayName() const;
  SaleItemPayload toSaleItem() const;
};
