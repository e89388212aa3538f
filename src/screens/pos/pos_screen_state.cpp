/*
 * Carries out the cashier's state: every load runs as a coroutine started on `scope_`, takes a
 * scope token and a number from its own request generation before awaiting, and applies its answer
 * only if the state is still alive and no newer load of that kind began. A product load asks for
 * products and stock together, and each half is judged by its own generation. Adding to the cart
 * goes through PosRules::decideAdd, possibly twice, around an add-on fetch. The cart, checkout
 * choices and bill fields are edited here and announced through cartChanged, transactionChanged
 * and billChanged, while the totals are rebuilt from scratch by CheckoutTotals::of on every call.
 */
#include "screens/pos/pos_screen_state.h"


#include <algorithm>

#include "models/formatters.h"
#include "models/open_bill.h"
#include "navigation/app_lifecycle.h"
#include "screens/pos/pos_loads.h"
#include "screens/pos/pos_rules.h"
#include "services/api/api_service.h"
#include "services/app/log_categories.h"
#include "services/printing/printer_service.h"
#include "services/session/preferences.h"

namespace {

// Logged exception text is cut to this many characters.
constexpr qsizetype kLogCut = 300;

QString cut(const QString& text) { return text.left(kLogCut); }

}  // namespace

// The debounce is single-shot, so a burst of keystrokes ends in one load. Typing "ko", "kop" and
// "kopi" less than 350 ms apart sends only "kopi". `_searchQuery` is set before the load starts
// because _loadProducts reads it at its beginning.
PosScreenState::PosScreenState(QObject* parent) : QObject(parent), scope_(QStringLiteral("[POS]")) {
  _searchDebounce.setSingleShot(true);
  _searchDebounce.setInterval(kSearchDebounceMs);
  connect(&_searchDebounce, &QTimer::timeout, this, [this] {
    _searchQuery = pendingSearch_;
    emit filterChanged();
    scope_.start(_loadProducts());
  });
}

// A pending debounce is cancelled so no search load is started for a state being destroyed.
PosScreenState::~PosScreenState() { _searchDebounce.stop(); }

// Without the `started_` guard a second call would connect `resumed` again, and every resume would
// reload twice.
void PosScreenState::start() {
  if (started_) return;
  started_ = true;
  connect(&AppLifecycle::instance(), &AppLifecycle::resumed, this, &PosScreenState::_onResumed);
  scope_.start(_loadCategories());
  scope_.start(_loadProducts());
  scope_.start(_loadPosSettings());
  scope_.start(_loadKitchenModule());
  refreshOutletName();
  scope_.start(_autoConnectPrinterIfNeeded());
}

// ---- the shell's calls ----

void PosScreenState::refreshData() {
  // Unlike start(), this leaves the kitchen module, the open-bill count and the printer alone.
  scope_.start(_loadCategories());
  scope_.start(_loadProducts());
  scope_.start(_loadPosSettings());
  refreshOutletName();
}

void PosScreenState::refreshAfterOutletSwitch() {
  // The old outlet's catalogue and stock must not stay on screen (or be sold
  // from) should the new outlet's load fail.
  _products.clear();
  // These are cleared before refreshData, so a failed load for the new outlet leaves an empty grid
  // with an error rather than the old outlet's catalogue.
  _stockMap = StockMap{};
  _stockLoadFailed = false;
  _productLoadError.clear();
  refreshData();
  // A bill of the previous outlet must not take this outlet's lines.
  if (isBillMode())
    exitBillMode();
  else
    clearTransactionState();
}

// A missing preference reads as an empty name; the signal fires only when the name really differs.
void PosScreenState::refreshOutletName() {
  const QString name = Preferences::getString(QStringLiteral("outlet_name")).value_or(QString());
  if (name == _outletName) return;
  _outletName = name;
  emit outletNameChanged();
}

// ---- loads ----

void PosScreenState::reloadProductsAndStock() { scope_.start(_loadProducts()); }

// The request number is taken before the await. If a product load starts stock request 5 while a
// sync's request 4 is in flight, request 4's answer comes back Stale.
QCoro::Task<PosScreenState::StockAnswer> PosScreenState::fetchStock() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = stockLoads_.next();
  QCoro::Task<std::optional<StockMap>> load = PosLoads::stock(stockService_);
  std::optional<StockMap> map = co_await std::move(load);
  StockAnswer answer;
  answer.kind = map ? StockAnswer::Kind::Fresh : StockAnswer::Kind::Failed;
  if (map) answer.map = std::move(*map);
  // Staleness overrides both a fresh map and a failure, so an overtaken answer never touches
  // `_stockMap` or `_stockLoadFailed`.
  if (!alive || !stockLoads_.isCurrent(request)) answer.kind = StockAnswer::Kind::Stale;
  co_return answer;
}

// A failure keeps the previous map and only raises the flag; both Fresh and Failed count as a
// change.
bool PosScreenState::applyStock(StockAnswer answer) {
  switch (answer.kind) {
    case StockAnswer::Kind::Fresh:
      _stockMap = std::move(answer.map);
      _stockLoadFailed = false;
      return true;
    case StockAnswer::Kind::Failed:
      _stockLoadFailed = true;
      return true;
    case StockAnswer::Kind::Stale:
      return false;
  }
  // Reached only for a kind outside the three enumerators.
  return false;
}

// The loading flag and signal go out before any await, so the grid can show its placeholders at
// once.
QCoro::Task<> PosScreenState::_loadProducts() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = productLoads_.next();
  _isLoadingProducts = true;
  emit productsChanged();

  ++productRequests_;
  // An empty query is sent as no search at all, not as an empty filter.
  const std::optional<QString> search = _searchQuery.isEmpty() ? std::nullopt : std::optional<QString>(_searchQuery);
  // Both requests are on their way before either is awaited.
  QCoro::Task<PosLoads::Products> productsTask = PosLoads::products(productService_, _selectedCategoryId, search);
  QCoro::Task<StockAnswer> stockTask = fetchStock();

  // The products are awaited first, but the stock request is already running, so the wait is for
  // the slower of the two.
  PosLoads::Products answer = co_await std::move(productsTask);
  std::optional<QList<Product>>& products = answer.list;
  StockAnswer stock = co_await std::move(stockTask);
  if (!alive) co_return;

  if (products)
    qCDebug(lcScreens).noquote() << "[POS] Loaded " + QString::number(products->size()) + " products, " +
                              QString::number(stock.map.size()) + " stock entries";
  // Stock is applied before the product generation check because its staleness was already decided
  // by `stockLoads_` inside fetchStock.
  const bool stockChanged = applyStock(std::move(stock));
  // `_isLoadingProducts` stays true here; the newer load clears it when it finishes.
  if (!productLoads_.isCurrent(request)) {
    // A newer load owns the grid; only the stock may still be this one's.
    if (stockChanged) emit productsChanged();
    co_return;
  }
  if (products) {
    _products = std::move(*products);
    _productLoadError.clear();
  } else {
    // On failure `_products` keeps its previous list, and the loading flag is still cleared below.
    _productLoadError = answer.failure;
  }
  _isLoadingProducts = false;
  emit productsChanged();
}

QCoro::Task<> PosScreenState::_loadCategories() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = categoryLoads_.next();
  QCoro::Task<std::optional<QList<Category>>> load = PosLoads::categories(categoryService_);
  std::optional<QList<Category>> categories = co_await std::move(load);
  // A failed category load keeps the old list but still ends the loading state.
  if (!alive || !categoryLoads_.isCurrent(request)) co_return;
  if (categories) _categories = std::move(*categories);
  _isLoadingCategories = false;
  emit categoriesChanged();
}

QCoro::Task<> PosScreenState::_loadPosSettings() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = settingsLoads_.next();
  QCoro::Task<std::optional<POSSettings>> load = PosLoads::posSettings();
  const std::optional<POSSettings> settings = co_await std::move(load);
  if (!alive || !settingsLoads_.isCurrent(request)) co_return;
  // A failed settings load sets both switches to false.
  _allowZeroQty = settings && settings->allowZeroQty;
  _requireCustomer = settings && settings->requireCustomer;
  emit settingsChanged();
}

// Nothing is awaited here. An exception from the scope check counts as "kitchen off", and the
// open-bill count is loaded only when the kitchen is on.
QCoro::Task<> PosScreenState::_loadKitchenModule() {
  bool enabled = false;
  try {
    enabled = authService_.hasKitchenScope();
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[POS] Error reading the kitchen module:" << cut(QString::fromUtf8(e.what()));
  }
  _kitchenEnabled = enabled;
  emit kitchenChanged();
  if (enabled) scope_.start(_loadOpenBillCount());
  co_return;
}

QCoro::Task<> PosScreenState::_loadOpenBillCount() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = billCountLoads_.next();
  QCoro::Task<std::optional<int>> load = PosLoads::openBillCount(saleService_);
  const std::optional<int> count = co_await std::move(load);
  // A failed count keeps the old number and emits nothing.
  if (!alive || !billCountLoads_.isCurrent(request) || !count) co_return;
  _openBillCount = *count;
  emit billChanged();
}

// A sync already running makes a second press do nothing. A Stale answer clears the busy flag but
// shows no snack.
QCoro::Task<> PosScreenState::_syncStock() {
  if (_isSyncingStock) co_return;
  const TaskScope::Token alive = scope_.token();
  _isSyncingStock = true;
  emit stockSyncChanged();
  QCoro::Task<StockAnswer> load = fetchStock();
  StockAnswer answer = co_await std::move(load);
  if (!alive) co_return;
  _isSyncingStock = false;
  emit stockSyncChanged();
  const StockAnswer::Kind kind = answer.kind;
  if (applyStock(std::move(answer))) emit productsChanged();
  if (kind == StockAnswer::Kind::Fresh)
    _showSnack("Stok disinkronkan: " + QString::number(_stockMap.size()) + " item");
  else if (kind == StockAnswer::Kind::Failed)
    _showSnack(QStringLiteral("Gagal sinkronkan stok"), true);
}

// Only the pending text changes here; `_searchQuery` waits for the debounce.
void PosScreenState::_onSearchChanged(const QString& text) {
  pendingSearch_ = text;
  _searchDebounce.start();  // restarts a pending one
}

// A category change loads at once with the last debounced query, not with text still pending.
void PosScreenState::_onCategoryChanged(std::optional<qint64> categoryId) {
  _selectedCategoryId = categoryId;
  emit filterChanged();
  scope_.start(_loadProducts());
}

void PosScreenState::_onResumed() {
  qCDebug(lcScreens).noquote() << "[POS] App resumed, checking session and reloading...";
  scope_.start(_checkSessionAndReload());
  scope_.start(_autoConnectPrinterIfNeeded());
}

// With a valid session this completes only after the product reload; otherwise the screen is told
// to return to sign-in.
QCoro::Task<> PosScreenState::_checkSessionAndReload() {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<bool> check = ApiService::instance().hasValidSession();
  const bool valid = co_await std::move(check);
  // A state that is gone reloads nothing.
  if (!alive) co_return;
  if (valid) {
    QCoro::Task<> load = _loadProducts();
    co_await std::move(load);
    co_return;
  }
  qCDebug(lcScreens).noquote() << "[POS] Session expired, navigating to login...";
  emit sessionExpired();
}

// The flag keeps concurrent resumes from starting a second connection attempt.
QCoro::Task<> PosScreenState::_autoConnectPrinterIfNeeded() {
  if (_isAutoConnectingPrinter) co_return;
  const TaskScope::Token alive = scope_.token();
  _isAutoConnectingPrinter = true;
  try {
    QCoro::Task<bool> attempt = PrinterService::instance().autoConnectSavedPrinter();
    co_await std::move(attempt);
  } catch (...) {
    // The flag is reset before rethrowing, so one failed attempt does not block every later one.
    if (alive) _isAutoConnectingPrinter = false;
    throw;  // the scope reports it
  }
  if (alive) _isAutoConnectingPrinter = false;
}

// ---- adding to the cart ----

bool PosScreenState::_enforceStockFor(const Product& product) const {
  return PosRules::enforceStockFor(product, _allowZeroQty);
}

qint64 PosScreenState::_getStockQty(qint64 productId, std::optional<qint64> variantId) const {
  return PosRules::stockQty(_stockMap, productId, variantId);
}

int PosScreenState::_cartQuantityOf(qint64 productId) const { return PosRules::cartQuantityOf(_cart, productId); }

QString PosScreenState::_formatPrice(double amount) const { return formatRupiah(amount); }

void PosScreenState::_showSnack(const QString& text, bool error) {
  emit snackRequested(text, error ? SnackKind::Error : SnackKind::Success);
}

QCoro::Task<> PosScreenState::_addToCart(Product product) {
  QCoro::Task<> add = addProduct(std::move(product), std::nullopt);
  co_await std::move(add);
}

QCoro::Task<> PosScreenState::_addToCartWithVariant(Product product, ProductVariant variant) {
  QCoro::Task<> add = addProduct(std::move(product), std::move(variant));
  co_await std::move(add);
}

// `input` holds pointers to the local product, the cart and the stock map. The second decideAdd
// therefore sees whatever the cart and stock are after the await.
QCoro::Task<> PosScreenState::addProduct(Product product, std::optional<ProductVariant> variant) {
  const TaskScope::Token alive = scope_.token();
  PosRules::AddInput input;
  input.product = &product;
  input.variant = variant;
  input.cart = &_cart;
  input.stock = &_stockMap;
  input.allowZeroQty = _allowZeroQty;
  input.kitchenEnabled = _kitchenEnabled;
  // With the kitchen on, the first decision assumes add-ons exist so that AskAddons triggers the
  // fetch.
  input.hasAddonGroups = _kitchenEnabled;  // ask first; the groups decide below
  PosRules::AddDecision decision = PosRules::decideAdd(input);

  QList<ModifierGroup> groups;
  if (decision.kind == PosRules::AddDecision::Kind::AskAddons) {
    QCoro::Task<QList<ModifierGroup>> load = modifierService_.getForProduct(product.id);
    QList<ModifierGroup> all = co_await std::move(load);
    if (!alive) co_return;
    // Groups without options are dropped. A product whose only group has no options ends with
    // `groups` empty and is decided again as if it had no add-ons.
    for (ModifierGroup& group : all)
      if (!group.options.isEmpty()) groups.append(std::move(group));
    // The cart may have changed while the groups were on their way.
    input.allowZeroQty = _allowZeroQty;
    input.hasAddonGroups = !groups.isEmpty();
    decision = PosRules::decideAdd(input);
  }

  switch (decision.kind) {
    case PosRules::AddDecision::Kind::ChooseVariant:
      if (presenter_.showVariantDialog) presenter_.showVariantDialog(product);
      co_return;
    case PosRules::AddDecision::Kind::Refuse:
      _showSnack(decision.message, true);
      co_return;
    case PosRules::AddDecision::Kind::AskAddons: {
      // Without a sheet presenter the product is not added.
      if (!presenter_.chooseAddons) co_return;
      QCoro::Task<std::optional<QList<SelectedModifier>>> sheet =
          presenter_.chooseAddons(groups, PosRules::addonTitle(product, variant));
      std::optional<QList<SelectedModifier>> chosen = co_await std::move(sheet);
      // A dismissed sheet adds nothing, while a confirmed empty choice adds a line with no
      // modifiers.
      if (!alive || !chosen) co_return;
      CartItem line;
      line.product = std::move(product);
      line.variant = std::move(variant);
      line.modifiers = std::move(*chosen);
      // Add-on lines are always appended as a new line, never merged into an existing one.
      addLine(std::move(line));
      co_return;
    }
    case PosRules::AddDecision::Kind::Merge:
      _cart[decision.lineIndex].quantity += 1;
      notifyCartChanged();
      co_return;
    case PosRules::AddDecision::Kind::Append: {
      CartItem line;
      line.product = std::move(product);
      line.variant = std::move(variant);
      addLine(std::move(line));
      co_return;
    }
  }
}

// ---- the cart ----

quint64 PosScreenState::addLine(CartItem line) {
  // Ids start at 1 and only grow, so an id is never reused within one state.
  line.lineId = nextLineId_++;
  const quint64 id = line.lineId;
  _cart.append(std::move(line));
  notifyCartChanged();
  return id;
}

// A linear search that returns -1 for an unknown id; every id-based edit below ignores unknown
// ids.
int PosScreenState::indexOfLine(quint64 lineId) const {
  for (int i = 0; i < _cart.size(); ++i)
    if (_cart[i].lineId == lineId) return i;
  return -1;
}

CartItem* PosScreenState::line(quint64 lineId) {
  const int i = indexOfLine(lineId);
  return i < 0 ? nullptr : &_cart[i];
}

const CartItem* PosScreenState::line(quint64 lineId) const {
  const int i = indexOfLine(lineId);
  return i < 0 ? nullptr : &_cart[i];
}

// A quantity of 0 or below, for example -3, removes the line instead of storing it.
void PosScreenState::setLineQuantity(quint64 lineId, int quantity) {
  const int i = indexOfLine(lineId);
  if (i < 0) return;
  if (quantity < 1)
    _cart.removeAt(i);
  else
    _cart[i].quantity = quantity;
  notifyCartChanged();
}

void PosScreenState::setLineDiscount(quint64 lineId, DiscountType type, double value) {
  CartItem* item = line(lineId);
  if (!item) return;
  item->discountType = type;
  item->discountValue = value;
  notifyCartChanged();
}

void PosScreenState::removeLine(quint64 lineId) {
  const int i = indexOfLine(lineId);
  if (i < 0) return;
  _cart.removeAt(i);
  notifyCartChanged();
}

void PosScreenState::replaceCart(QList<CartItem> lines) {
  // Incoming lines draw fresh ids from the same counter, so they cannot clash with ids a page
  // still holds.
  for (CartItem& item : lines) item.lineId = nextLineId_++;
  _cart = std::move(lines);
  notifyCartChanged();
}

void PosScreenState::notifyCartChanged() { emit cartChanged(); }

// ---- checkout choices ----

void PosScreenState::setSelectedCustomer(std::optional<Customer> customer) {
  _selectedCustomer = std::move(customer);
  emit transactionChanged();
}

void PosScreenState::setLoyalty(std::optional<QString> loyaltyType, std::optional<AppliedVoucher> voucher) {
  _loyaltyType = std::move(loyaltyType);
  _appliedVoucher = std::move(voucher);
  emit transactionChanged();
}

void PosScreenState::setGlobalDiscount(DiscountType type, double value) {
  _globalDiscountType = type;
  _globalDiscountValue = value;
  emit transactionChanged();
  // cartChanged is emitted too because the cart bar's total depends on the discount.
  emit cartChanged();  // the cart bar's total
}

// Each field is reset before either signal goes out, so listeners never see a half-cleared
// transaction.
void PosScreenState::clearTransactionState() {
  _cart.clear();
  _selectedCustomer.reset();
  _loyaltyType.reset();
  _appliedVoucher.reset();
  _globalDiscountType = DiscountType::nominal;
  _globalDiscountValue = 0.0;
  emit transactionChanged();
  emit cartChanged();
}

// ---- totals ----

double PosScreenState::_cartTotal() const {
  double total = 0.0;
  for (const CartItem& item : _cart) total += item.subtotal();
  return total;
}

// This counts units, not lines: lines of quantity 2 and 3 give 5.
int PosScreenState::_cartItemCount() const {
  int count = 0;
  for (const CartItem& item : _cart) count += item.quantity;
  return count;
}

// A missing voucher counts as a 0 discount. Each call rebuilds all totals from the cart.
CheckoutTotals PosScreenState::totals() const {
  CheckoutTotals::Choices choices;
  choices.discountType = _globalDiscountType;
  choices.discountValue = _globalDiscountValue;
  choices.billMode = isBillMode();
  choices.billTotal = _billTotal;
  choices.voucherDiscount = _appliedVoucher ? _appliedVoucher->discount : 0.0;
  return CheckoutTotals::of(_cart, choices);
}

// Each of these two accessors recomputes the full totals.
double PosScreenState::_globalDiscountAmount() const { return totals().globalDiscountAmount; }

double PosScreenState::_grandTotal() const { return totals().grandTotal; }

// ---- busy flags and bill mode ----

void PosScreenState::setProcessingPayment(bool processing) {
  // Repeated calls with the same value emit nothing.
  if (_isProcessingPayment == processing) return;
  _isProcessingPayment = processing;
  emit processingChanged();
}

void PosScreenState::notifyBillChanged() { emit billChanged(); }

void PosScreenState::enterBillMode(const OpenBill& bill) {
  // Bumping the session first lets answers about any earlier bill be recognised as outdated. The
  // customer comes from the bill, while loyalty and voucher are dropped.
  ++billSession_;
  _activeBillId = bill.id;
  _billVersion = bill.version;
  _billTotal = bill.grandTotal;
  _sentItems = bill.items;
  _billLabel = bill.displayLabel();
  _cart.clear();
  _selectedCustomer = bill.customer;
  _loyaltyType.reset();
  _appliedVoucher.reset();
  _globalDiscountType = DiscountType::nominal;
  _globalDiscountValue = 0.0;
  emit billChanged();
  emit transactionChanged();
  emit cartChanged();
}

// The bill id, label, cart and session stay, so this refreshes the current bill without restarting
// it.
void PosScreenState::takeBillState(const OpenBill& bill) {
  _billVersion = bill.version;
  _billTotal = bill.grandTotal;
  _sentItems = bill.items;
  emit billChanged();
  emit cartChanged();  // the totals hold the bill's
}

void PosScreenState::exitBillMode() {
  // The session moves on here too; clearTransactionState then emits transactionChanged and
  // cartChanged.
  ++billSession_;
  _activeBillId.reset();
  _billVersion = 0;
  _billTotal = 0.0;
  _billLabel.reset();
  _sentItems.clear();
  emit billChanged();
  clearTransactionState();
}

// Bill mode and the customer, loyalty type and voucher stay as they are.
void PosScreenState::clearCartAfterRound() {
  _cart.clear();
  _globalDiscountType = DiscountType::nominal;
  _globalDiscountValue = 0.0;
  emit transactionChanged();
  emit cartChanged();
}

void PosScreenState::setBillBusy(bool busy) {
  // Emits only on a real change.
  if (_isBillBusy == busy) return;
  _isBillBusy = busy;
  emit billChanged();
}
