#include "models/sale_item_modifier_response.h"

SaleItemModifierResponse SaleItemModifierResponse::fromJson(const Json& json) {
  JsonRead::requireObject(json, "modifier");
  SaleItemModifierResponse m;
  m.name = JsonRead::isMissing(json, "option_name") ? JsonRead::text(json, "name") : JsonRead::text(json, "option_name");
  m.quantity = JsonRead::integer(json, "quantity", 1);
  JsonRead::number(json, "price");
  return m;
}

QString SaleItemModifierResponse::label() const {
  if (quantity < 2) return QStringLiteral("+ ") + name;
  return QStringLiteral("+ %1 x%2").arg(name).arg(quantity);
}
