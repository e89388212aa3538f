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
  // The name trimmed before the count joins it: "+ Keju \n x2" would read
  // as a count standing apart from its add-on.
  const QString shown = name.trimmed();
  if (quantity < 2) return QStringLiteral("+ ") + shown;
  return QStringLiteral("+ %1 x%2").arg(shown).arg(quantity);
}
