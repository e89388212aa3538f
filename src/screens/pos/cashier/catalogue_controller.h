#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

#include "base/task_scope.h"
#include "models/category.h"
#include "models/product.h"
#include "models/stock_map.h"
#include "services/catalogue/category_service.h"
#include "services/catalogue/product_service.h"
#include "services/catalogue/stock_service.h"

// The catalogue the cashier sells from: the products shown, the categories,
// the stock on hand, the category filter and the search, and their loads.
//
// Only the latest load of each kind applies its answer; an older one arriving
// later is dropped, so a stock map from before a sale never overwrites the one
// after it. A failed stock load keeps the map and sets `stockLoadFailed`; a
// failed product load keeps the products and sets `productLoadError`. Work
// that ends after the controller is destroyed does nothing.
class CatalogueController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSearchDebounceMs = 350;

  explicit CatalogueController(QObject* parent = nullptr);
  ~CatalogueController() override;

  const QList<Product>& products() const { return products_; }
  const QList<Category>& categories() const { return categories_; }
  const StockMap& stockMap() const { return stockMap_; }
  const std::optional<qint64>& selectedCategoryId() const { return selectedCategoryId_; }
  const QString& searchQuery() const { return searchQuery_; }
  bool isLoadingProducts() const { return isLoadingProducts_; }
  bool isLoadingCategories() const { return isLoadingCategories_; }
  bool isSyncingStock() const { return isSyncingStock_; }
  // The last product load failed: its text ("" after a success).
  const QString& productLoadError() const { return productLoadError_; }
  bool stockLoadFailed() const { return stockLoadFailed_; }
  // Stock on hand under the product id, or the product and variant id; 0 when absent.
  qint64 stockQty(qint64 productId, std::optional<qint64> variantId = std::nullopt) const;
  // How many product loads have been sent (for tests of the debounce).
  int productRequestCount() const { return productRequests_; }

  // Products and stock together; completes when the load is over.
  [[nodiscard]] QCoro::Task<> loadProducts();
  // Starts loadProducts without waiting (the reload after a sale or a bill action).
  void reload();
  [[nodiscard]] QCoro::Task<> loadCategories();
  // The app bar's "Sinkronkan Stok".
  [[nodiscard]] QCoro::Task<> syncStock();
  // The search field's change handler: restarts the 350 ms debounce.
  void onSearchChanged(const QString& text);
  // A category chip; none is "Semua". Loads at once.
  void onCategoryChanged(std::optional<qint64> categoryId);
  // Another outlet: nothing of the old one's catalogue stays to be sold from.
  void forget();

  ProductService& productService() { return productService_; }
  StockService& stockService() { return stockService_; }
  const TaskScope& scope() const { return scope_; }

 signals:
  // Products, stock, the loading flag or the failure state.
  void productsChanged();
  void categoriesChanged();
  void filterChanged();
  void stockSyncChanged();
  void snackRequested(const QString& text, bool error);

 private:
  // One stock load's outcome: a fresh map, a failure, or an answer that a
  // newer stock load has overtaken (to be dropped).
  struct StockAnswer {
    enum class Kind { Fresh, Failed, Stale };
    Kind kind = Kind::Stale;
    StockMap map;
  };
  [[nodiscard]] QCoro::Task<StockAnswer> fetchStock();
  // Applies a fresh map or notes a failure; says whether anything changed.
  bool applyStock(StockAnswer answer);

  ProductService productService_;
  CategoryService categoryService_;
  StockService stockService_;
  QList<Product> products_;
  QList<Category> categories_;
  StockMap stockMap_;
  std::optional<qint64> selectedCategoryId_;
  QString searchQuery_;
  bool isLoadingProducts_ = true;
  bool isLoadingCategories_ = true;
  bool isSyncingStock_ = false;
  QString productLoadError_;
  bool stockLoadFailed_ = false;
  QTimer searchDebounce_;
  QString pendingSearch_;
  RequestGeneration productLoads_;
  RequestGeneration stockLoads_;
  RequestGeneration categoryLoads_;
  int productRequests_ = 0;
  // Last: destroyed first, so every coroutine sees the controller gone.
  TaskScope scope_;
};
