#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/category.h"
#include "models/pos_settings.h"
#include "models/product.h"
#include "models/stock_map.h"

class CategoryService;
class ProductService;
class SaleService;
class StockService;

// The cashier screen's reads from the server. Each answers what arrived or,
// on a failure, nothing: the failure is logged here (under "[POS]") and the
// controller keeps what it had. Whether an answer is still the newest of its kind
// is the caller's to judge.
namespace PosLoads {

struct Products {
  std::optional<QList<Product>> list;
  // Set when `list` is not: the text the grid shows.
  QString failure;
};

// Sends the request before it returns, so two loads started one after the
// other are both on their way before either is awaited.
[[nodiscard]] QCoro::Task<Products> products(ProductService& service, std::optional<qint64> categoryId,
                                             std::optional<QString> search);
[[nodiscard]] QCoro::Task<std::optional<StockMap>> stock(StockService& service);
[[nodiscard]] QCoro::Task<std::optional<QList<Category>>> categories(CategoryService& service);
[[nodiscard]] QCoro::Task<std::optional<PosSettings>> posSettings();
[[nodiscard]] QCoro::Task<std::optional<int>> openBillCount(SaleService& service);

}  // namespace PosLoads
