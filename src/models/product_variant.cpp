/*
 * Reads one product variant from a server object and names it for display. fromJson takes the
 * fields it keeps and passes the options value to parseOptions, which turns any list that does not
 * read into an empty one. It also reads several fields only for their checks and drops their
 * values. displayName prefers the option values over the name and the sku.
 */
#include "models/product_variant.h"

#include <QStringList>

ProductVariant ProductVariant::fromJson(const Json& json) {
  JsonRead::requireObject(json, "variant");
  ProductVariant v;
  v.id = JsonRead::integer(json, "id");
  v.name = JsonRead::optText(json, "name");
  v.sku = JsonRead::text(json, "sku");
  v.sellPrice = JsonRead::number(json, "sell_price");
  auto it = json.find("options");
  // A missing options key passes null, which parseOptions turns into an empty list.
  v.options = parseOptions(it == json.end() ? nullptr : &*it);
  JsonRead::integer(json, "product_id");
  JsonRead::optText(json, "barcode");
  JsonRead::number(json, "base_price");
  JsonRead::boolean(json, "is_active", true);
  return v;
}

QList<VariantOption> ProductVariant::parseOptions(const Json* value) {
  if (!value || !value->is_array()) return {};
  QList<VariantOption> out;
  out.reserve(qsizetype(value->size()));
  try {
    for (const Json& element : *value) {
      // One element that is not an object empties the whole list; it is not simply skipped.
      if (!element.is_object()) return {};
      out.append(VariantOption::fromJson(element));
    }
  } catch (const JsonReadError&) {
    return {};
  }
  return out;
}

QString ProductVariant::displayName() const {
  if (!options.isEmpty()) {
    QStringList values;
    for (const auto& o : options) {
      // An option without a readable detail, or with an empty value, is left out. If every option
      // is left out, the result is an empty text, not the name.
      const QString value = o.variantOption ? o.variantOption->value : QString();
      if (!value.isEmpty()) values << value;
    }
    return values.join(QStringLiteral(" - "));
  }
  return name ? *name : sku;
}
