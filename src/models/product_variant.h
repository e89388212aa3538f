#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/variant_option.h"

// One sellable variant of a product, with its own price.
struct ProductVariant {
  qint64 id = 0;
  std::optional<QString> name;
  QString sku;
  double sellPrice = 0.0;
  QList<VariantOption> options;

  static ProductVariant fromJson(const Json& json);
  // Never fails: a list that does not read whole is empty.
  static QList<VariantOption> parseOptions(const Json* value);

  // The option values joined by " - ", or the name (else the sku) for a
  // variant without options.
  QString displayName() const;
};
