/*
 * Builds stock keys and looks quantities up by key.
 */
#include "models/stock_map.h"

QString StockMap::keyFor(qint64 productId, std::optional<qint64> variantId) {
  // A variant id below 1 counts as no variant: keyFor(12, 0) gives "12", while keyFor(12, 5) gives
  // "12-5".
  if (!variantId || *variantId < 1) return QString::number(productId);
  return QString::number(productId) + QLatin1Char('-') + QString::number(*variantId);
}

std::optional<qint64> StockMap::quantity(const QString& key) const {
  auto it = entries_.constFind(key);
  // A missing key gives none, which is not the same as a quantity of 0.
  if (it == entries_.constEnd()) return std::nullopt;
  return *it;
}
