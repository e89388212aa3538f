/*
 * Computes a cart line's amounts from its product or variant price, add-ons, quantity and
 * discount. It also turns the line into the sale-item JSON the server receives.
 */
#include "models/cart_item.h"

#include <algorithm>

double CartItem::unitPrice() const { return variant ? variant->sellPrice : product.sellPrice; }

double CartItem::modifiersPrice() const {
  double sum = 0.0;
  for (const auto& m : modifiers) sum += m.price;
  return sum;
}

double CartItem::discount() const {
  // Written so that a NaN value counts as no discount.
  if (!(discountValue > 0.0)) return 0.0;
  const double base = unitPrice() * quantity;
  // A percentage is capped at 100 and a nominal amount at the base. For example, a unit price of
  // 10000 at quantity 2 gives a base of 20000: 10% takes 2000, 150% takes 20000, and a nominal
  // 25000 also takes 20000.
  if (discountType == DiscountType::percent) return base * std::min(discountValue, 100.0) / 100.0;
  return std::min(discountValue, base);
}

double CartItem::subtotal() const {
  // Add-ons are charged per piece but kept out of the discount. For example, 10000 × 2 − 2000 +
  // 1500 × 2 = 21000. A result below 0 reads as 0.
  const double total = unitPrice() * quantity - discount() + modifiersPrice() * quantity;
  return total > 0.0 ? total : 0.0;
}

QString CartItem::displayName() const {
  if (!variant) return product.name;
  return product.name + QStringLiteral(" - ") + variant->displayName();
}

SaleItemPayload CartItem::toSaleItem() const {
  Json item = Json::object();
  item["product_id"] = product.id;
  if (variant) item["product_variant_id"] = variant->id;
  item["quantity"] = quantity;
  // The amount sent is the computed discount rather than the chosen type and value, so the server
  // receives what the cart showed.
  item["discount"] = double(discount());
  if (!modifiers.isEmpty()) {
    Json list = Json::array();
    for (const auto& m : modifiers) {
      Json entry = Json::object();
      entry["option_id"] = m.optionId;
      entry["quantity"] = m.quantity;
      list.push_back(std::move(entry));
    }
    item["modifiers"] = std::move(list);
  }
  return item;
}
