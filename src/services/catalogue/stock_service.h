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

  // Tolerant number: absent, out of range or unreadable gives 0.
  static qint64 _toInt(const Json* value);
};
