#pragma once

#include <QMap>
#include <QString>

#include <optional>

// Quantities on hand, keyed by product id ("12") or by product and variant id
// ("12-5"). Loaded whole from the server and never changed by the till: after
// a sale it is loaded again.
class StockMap {
 public:
  static QString keyFor(qint64 productId, std::optional<qint64> variantId = std::nullopt);

  void set(const QString& key, qint64 quantity) { entries_.insert(key, quantity); }
  std::optional<qint64> quantity(const QString& key) const;
  bool contains(const QString& key) const { return entries_.contains(key); }
  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  const QMap<QString, qint64>& entries() const { return entries_; }

  bool operator==(const StockMap&) const = default;

 private:
  QMap<QString, qint64> entries_;
};
