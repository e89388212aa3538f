/*
 * Keeps the cashier's product grid, categories and stock map in step with the services. Every load
 * runs inside scope_, whose token tells a resumed coroutine whether the controller still exists.
 * Each kind of load also draws a number from its own RequestGeneration, so only the newest answer
 * applies. A product load sends products and stock together, applies the stock first, and replaces
 * the grid only if it is still the current load. Search text waits in pendingSearch_ until the
 * single-shot debounce fires, a category change loads at once, and syncStock fetches stock alone
 * and reports the result as a snack.
 */
#include "screens/pos/cashier/catalogue_controller.h"

#include "screens/pos/cashier/pos_loads.h"
#include "screens/pos/cashier/pos_rules.h"
#include "base/log_categories.h"

CatalogueController::CatalogueController(QObject* parent) : QObject(parent), scope_(QStringLiteral("[POS]")) {
  searchDebounce_.setSingleShot(true);
  searchDebounce_.setInterval(kSearchDebounceMs);
  // When the debounce fires, the pending text becomes the query and one load starts; typing "ab"
  // and then "abc" within 350 ms sends a single load, for "abc".
  connect(&searchDebounce_, &QTimer::timeout, this, [this] {
    searchQuery_ = pendingSearch_;
    emit filterChanged();
    scope_.start(loadProducts());
  });
}

CatalogueController::~CatalogueController() { searchDebounce_.stop(); }

qint64 CatalogueController::stockQty(qint64 productId, std::optional<qint64> variantId) const {
  return PosRules::stockQty(stockMap_, productId, variantId);
}

void CatalogueController::forget() {
  products_.clear();
  stockMap_ = StockMap{};
  stockLoadFailed_ = false;
  productLoadError_.clear();
  emit productsChanged();
}

void CatalogueController::reload() { scope_.start(loadProducts()); }

QCoro::Task<CatalogueController::StockAnswer> CatalogueController::fetchStock() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = stockLoads_.next();
  QCoro::Task<std::optional<StockMap>> load = PosLoads::stock(stockService_);
  std::optional<StockMap> map = co_await std::move(load);
  StockAnswer answer;
  answer.kind = map ? StockAnswer::Kind::Fresh : StockAnswer::Kind::Failed;
  if (map) answer.map = std::move(*map);
  // The request number is drawn before the await, so a second fetch started meanwhile makes this
  // one Stale even if it succeeded; Stale overrides both Fresh and Failed.
  if (!alive || !stockLoads_.isCurrent(request)) answer.kind = StockAnswer::Kind::Stale;
  co_return answer;
}

// Failed keeps the old map yet still answers true, because the failure flag is now set; only Stale
// leaves everything untouched.
bool CatalogueController::applyStock(StockAnswer answer) {
  switch (answer.kind) {
    case StockAnswer::Kind::Fresh:
      stockMap_ = std::move(answer.map);
      stockLoadFailed_ = false;
      return true;
    case StockAnswer::Kind::Failed: stockLoadFailed_ = true; return true;
    case StockAnswer::Kind::Stale: return false;
  }
  return false;
}

QCoro::Task<> CatalogueController::loadProducts() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = productLoads_.next();
  isLoadingProducts_ = true;
  emit productsChanged();

  ++productRequests_;
  // An empty search box is sent as no search at all.
  const std::optional<QString> search = searchQuery_.isEmpty() ? std::nullopt : std::optional<QString>(searchQuery_);
  // Both requests are on their way before either is awaited.
  QCoro::Task<PosLoads::Products> productsTask = PosLoads::products(productService_, selectedCategoryId_, search);
  QCoro::Task<StockAnswer> stockTask = fetchStock();

  PosLoads::Products answer = co_await std::move(productsTask);
  std::optional<QList<Product>>& products = answer.list;
  StockAnswer stock = co_await std::move(stockTask);
  if (!alive) co_return;

  if (products)
    qCDebug(lcScreens).noquote() << "[POS] Loaded " + QString::number(products->size()) + " products, " +
                                        QString::number(stock.map.size()) + " stock entries";
  // Stock staleness is judged by its own generation inside fetchStock, independently of the
  // product generation checked next.
  const bool stockChanged = applyStock(std::move(stock));
  if (!productLoads_.isCurrent(request)) {
    // A newer load owns the grid; only the stock may still be this one's.
    if (stockChanged) emit productsChanged();
    co_return;
  }
  if (products) {
    products_ = std::move(*products);
    productLoadError_.clear();
  } else {
    // The previous products stay on screen beside the error text.
    productLoadError_ = answer.failure;
  }
  isLoadingProducts_ = false;
  emit productsChanged();
}

QCoro::Task<> CatalogueController::loadCategories() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = categoryLoads_.next();
  QCoro::Task<std::optional<QList<Category>>> load = PosLoads::categories(categoryService_);
  std::optional<QList<Category>> categories = co_await std::move(load);
  if (!alive || !categoryLoads_.isCurrent(request)) co_return;
  // A failed category load keeps the previous list but still ends the loading state.
  if (categories) categories_ = std::move(*categories);
  isLoadingCategories_ = false;
  emit categoriesChanged();
}

QCoro::Task<> CatalogueController::syncStock() {
  // A second sync while one is running returns at once instead of queuing.
  if (isSyncingStock_) co_return;
  const TaskScope::Token alive = scope_.token();
  isSyncingStock_ = true;
  emit stockSyncChanged();
  QCoro::Task<StockAnswer> load = fetchStock();
  StockAnswer answer = co_await std::move(load);
  if (!alive) co_return;
  isSyncingStock_ = false;
  emit stockSyncChanged();
  const StockAnswer::Kind kind = answer.kind;
  // A Stale answer changes nothing and shows no snack.
  if (applyStock(std::move(answer))) emit productsChanged();
  if (kind == StockAnswer::Kind::Fresh)
    emit snackRequested("Stok disinkronkan: " + QString::number(stockMap_.size()) + " item", false);
  else if (kind == StockAnswer::Kind::Failed) emit snackRequested(QStringLiteral("Gagal sinkronkan stok"), true);
}

void CatalogueController::onSearchChanged(const QString& text) {
  pendingSearch_ = text;
  searchDebounce_.start();  // restarts a pending one
}

void CatalogueController::onCategoryChanged(std::optional<qint64> categoryId) {
  selectedCategoryId_ = categoryId;
  emit filterChanged();
  scope_.start(loadProducts());
}
