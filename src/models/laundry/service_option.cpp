/*
 * Reads one catalogue service from JSON and builds its picker label from the name, the rupiah
 * price and the unit.
 */
#include "models/laundry/service_option.h"

#include "models/formatters.h"

QString ServiceOption::label() const {
  // An empty unit shows as "unit", so the label never ends in a bare " / ".
  return name + QStringLiteral(" \u2014 ") + formatRupiah(price) + QStringLiteral(" / ") +
         (unit.isEmpty() ? QStringLiteral("unit") : unit);
}

ServiceOption ServiceOption::fromJson(const Json& json) {
  JsonRead::requireObject(json, "service");
  ServiceOption option;
  option.id = JsonRead::integer(json, "id");
  option.name = JsonRead::text(json, "name");
  option.price = JsonRead::number(json, "price");
  option.unit = JsonRead::text(json, "unit");
  return option;
}
