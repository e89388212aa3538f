#pragma once

#include <QCoroTask>

#include <cstddef>

#include "models/json_reader.h"
#include "services/http/http_types.h"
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
  static qint64 toInt(const Json* value);

 private:
  // Pages asked for at once after the first.
  static constexpr int kPagesInFlight = 4;

  struct PageRead {
    std::size_t held = 0;  // elements in "data", skipped ones too; 0 when the page ends the load
    qint64 total = 0;      // "meta" "total", 0 when absent
    bool addedKeys = false;
  };
  static QCoro::Task<HttpResponse> fetchPage(qint64 outletId, int page);
  // Adds the page's rows to `map`.
  static PageRead readPage(const HttpResponse& response, StockMap& map);
};
