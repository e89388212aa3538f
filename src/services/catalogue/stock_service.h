#pragma once

#include <QCoroTask>

#include "models/json_reader.h"
#include "models/stock_map.h"

// The outlet's quantities on hand, all pages. Stock is an optional part of
// the cashier screen, so this never fails.
class StockService {
 public:
  static constexpr int kPerPage = 100;

  // Empty without a stored outlet (no request) and on any failure.
  QCoro::Task<StockMap> getStockMap();
  // The same load, but a failure travels to the caller (the client's error,
  // or a reader error) so a screen can keep the map it had. Without a stored
  // outlet the map is empty and no request is sent; that is no failure.
  QCoro::Task<StockMap> loadStockMap();

  // Tolerant number: absent, out of range or unreadable gives 0.
  static qint64 _toInt(const Json* value);
};
