#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/product_variant.h"

// One product of the outlet's catalogue.
struct Product {
  qint64 id = 0;
  QString name;
  QString sku;
  double sellPrice = 0.0;
  std::optional<QString> image;
  QList<ProductVariant> variants;
  QString inventoryMode = QStringLiteral("track_stock");

  static Product fromJson(const Json& json);
  static QString resolveInventoryMode(const Json* value);

  // Stock rules apply only to products that keep their own stock.
  bool tracksOwnStock() const { return inventoryMode == QLatin1String("track_stock"); }
  bool isRecipe() const { return inventoryMode == QLatin1String("recipe"); }
};
