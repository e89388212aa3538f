#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "models/applied_voucher.h"
#include "models/cart_item.h"
#include "models/category.h"
#include "models/checkout_totals.h"
#include "models/customer.h"
#include "models/discount_type.h"
#include "models/modifier_group.h"
#include "models/product.h"
#include "models/sale_item_response.h"
#include "models/selected_modifier.h"
#include "models/stock_map.h"
#include "navigation/snack_bar_host.h"
#include "services/app/task_scope.h"
#include "services/catalogue/category_service.h"
#include "services/catalogue/modifier_service.h"
#include "services/catalogue/product_service.h"
#include "services/catalogue/stock_service.h"
#include "services/sales/loyalty_service.h"
#include "services/sales/sale_service.h"
#include "services/session/auth_service.h"

struct OpenBill;

// Everything the cashier works on, without a widget: the catalogue shown, the
// stock map, the cart with its checkout choices, the open bill in progress,
// the till switches, and the loads that fill them. The cashier screen draws
// it and the checkout pages read and edit it; both listen to the signals.
//
// Reading: every field below is public and may be read at any time. Writing:
// through the methods, which emit the matching signal. Code that edits `_cart`
// in place (the cart page changes quantities and discounts) calls
// notifyCartChanged() afterwards; code that sets bill fields calls
// notifyBillChanged().
//
// Cart lines carry a line id (CartItem::lineId) that stays the same while the
// line lives, whatever lines are added or removed around it, so a page can hold
// on to "its" line across redraws. addLine() hands out the ids.
//
// The transaction state is `_cart` with `_selectedCustomer`, `_loyaltyType`,
// `_appliedVoucher` and the whole-cart discount; clearTransactionState()
// resets all of them in one go (one cartChanged and one transactionChanged).
//
// Loads: only the latest load of each kind applies its answer; an older one
// arriving later is dropped, so a stock map from before a sale never
// overwrites the one after it. Work that ends after the state is destroyed
// does nothing. A failed stock load keeps the map the state had and sets
// `_stockLoadFailed`; a failed product load keeps the products and sets
// `_productLoadError`.
class PosScreenState : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSearchDebounceMs = 350;

  // How the state asks the screen for a choice. Both are set by the screen;
  // without them products with variants and kitchen add-ons cannot be added.
  struct Presenter {
    // Opens the variant dialog for the product and returns at once; the dialog
    // calls _addToCartWithVariant when a variant is chosen.
    std::function<void(const Product&)> showVariantDialog;
    // Opens the add-on sheet: the chosen add-ons (possibly none), or nothing
    // when the cashier dismissed it.
    std::function<QCoro::Task<std::optional<QList<SelectedModifier>>>(QList<ModifierGroup>, QString)> chooseAddons;
  };

  explicit PosScreenState(QObject* parent = nullptr);
  ~PosScreenState() override;

  void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  // The loads at start (categories, products with stock, POS settings, kitchen
  // module, outlet name, saved printer) and the resume observer. Once.
  void start();
  bool isStarted() const { return started_; }

  // ---- the shell's calls; each only starts work ----
  void refreshData();
  void refreshAfterOutletSwitch();
  void refreshOutletName();

  // ---- loads ----
  // Products and stock together; completes when the load is over.
  [[nodiscard]] QCoro::Task<> _loadProducts();
  // Starts _loadProducts without waiting (the reload after a sale or a bill action).
  void reloadProductsAndStock();
  [[nodiscard]] QCoro::Task<> _loadCategories();
  QCoro::Task<> _loadPosSettings();
  [[nodiscard]] QCoro::Task<> _loadKitchenModule();
  QCoro::Task<> _loadOpenBillCount();
  // The app bar's "Sinkronkan Stok".
  [[nodiscard]] QCoro::Task<> _syncStock();
  // The search field's change handler: restarts the 350 ms debounce.
  void _onSearchChanged(const QString& text);
  // A category chip; none is "Semua". Loads at once.
  void _onCategoryChanged(std::optional<qint64> categoryId);
  // The application came back (AppLifecycle::resumed).
  void _onResumed();
  [[nodiscard]] QCoro::Task<> _checkSessionAndReload();
  QCoro::Task<> _autoConnectPrinterIfNeeded();

  // ---- adding to the cart ----
  [[nodiscard]] QCoro::Task<> _addToCart(Product product);
  QCoro::Task<> _addToCartWithVariant(Product product, ProductVariant variant);
  bool _enforceStockFor(const Product& product) const;
  // Stock on hand under the product id, or the product and variant id; 0 when absent.
  qint64 _getStockQty(qint64 productId, std::optional<qint64> variantId = std::nullopt) const;
  // Sum of the quantities of all lines of this product, whatever variant and add-ons.
  int _cartQuantityOf(qint64 productId) const;
  QString _formatPrice(double amount) const;
  // Asks the screen for a snack bar (red for an error, green otherwise).
  void _showSnack(const QString& text, bool error = false);

  // ---- the cart ----
  // Appends a line, giving it the next line id (any id it carried is replaced).
  quint64 addLine(CartItem line);
  // The line with that id, or null.
  CartItem* line(quint64 lineId);
  const CartItem* line(quint64 lineId) const;
  int indexOfLine(quint64 lineId) const;
  // A quantity below 1 removes the line.
  void setLineQuantity(quint64 lineId, int quantity);
  void setLineDiscount(quint64 lineId, DiscountType type, double value);
  void removeLine(quint64 lineId);
  // Replaces the whole cart (lines get fresh ids).
  void replaceCart(QList<CartItem> lines);
  void notifyCartChanged();

  // ---- the transaction's checkout choices ----
  void setSelectedCustomer(std::optional<Customer> customer);
  void setLoyalty(std::optional<QString> loyaltyType, std::optional<AppliedVoucher> voucher);
  void setGlobalDiscount(DiscountType type, double value);
  // Empties the cart, unsets customer, loyalty type and voucher, and sets the
  // whole-cart discount back to nominal 0, all at once.
  void clearTransactionState();

  // ---- totals ----
  double _cartTotal() const;
  int _cartItemCount() const;
  // Every total of the checkout at once (cart bar, cart page, loyalty and
  // payment pages share it): the whole-cart discount capped and in whole
  // rupiah, the voucher taken off the payable total.
  CheckoutTotals totals() const;
  // 0 in bill mode or without a value; capped at 100 % or the cart total.
  double _globalDiscountAmount() const;
  // _cartTotal - _globalDiscountAmount, floored at 0 (the cart bar's total).
  double _grandTotal() const;

  // ---- busy flags and bill mode ----
  void setProcessingPayment(bool processing);
  bool isBillMode() const { return _activeBillId.has_value(); }
  void notifyBillChanged();
  // Bill mode on `bill`, at once: its id, version, total, lines, label and
  // customer; loyalty type and voucher unset, the cart emptied, the
  // whole-cart discount back to nominal 0.
  void enterBillMode(const OpenBill& bill);
  // Version, total and lines from a fresh answer about the bill in progress.
  void takeBillState(const OpenBill& bill);
  // Out of bill mode, with the transaction state cleared. Nothing is sent:
  // the bill stays open on the server.
  void exitBillMode();
  // After a round reached the bill: the cart emptied and the whole-cart
  // discount reset; customer, loyalty type and voucher stay.
  void clearCartAfterRound();
  void setBillBusy(bool busy);
  // Moves on whenever bill mode is entered or left, so an answer about an
  // earlier bill can be told from one about the bill in progress.
  quint64 billSession() const { return billSession_; }

  // Services the checkout pages share with the screen.
  ProductService& productService() { return productService_; }
  StockService& stockService() { return stockService_; }
  ModifierService& modifierService() { return modifierService_; }
  SaleService& saleService() { return saleService_; }
  LoyaltyService& loyaltyService() { return loyaltyService_; }
  AuthService& authService() { return authService_; }
  // For the checkout pages' own fire-and-forget work tied to the state's life.
  const TaskScope& scope() const { return scope_; }
  // How many product loads have been sent (for tests of the debounce).
  int productRequestCount() const { return productRequests_; }

  // ---- fields (read freely; see above for writing) ----
  QList<Product> _products;
  QList<Category> _categories;
  QList<CartItem> _cart;
  StockMap _stockMap;
  std::optional<qint64> _selectedCategoryId;
  QString _searchQuery;
  bool _isLoadingProducts = true;
  bool _isLoadingCategories = true;
  bool _isProcessingPayment = false;
  bool _isSyncingStock = false;
  std::optional<Customer> _selectedCustomer;
  std::optional<QString> _loyaltyType;
  std::optional<AppliedVoucher> _appliedVoucher;
  bool _isAutoConnectingPrinter = false;
  bool _allowZeroQty = false;
  bool _requireCustomer = false;
  bool _kitchenEnabled = false;
  QString _outletName;
  int _openBillCount = 0;
  std::optional<qint64> _activeBillId;
  qint64 _billVersion = 0;
  double _billTotal = 0.0;
  std::optional<QString> _billLabel;
  QList<SaleItemResponse> _sentItems;
  bool _isBillBusy = false;
  DiscountType _globalDiscountType = DiscountType::nominal;
  double _globalDiscountValue = 0.0;
  // The last product load failed: its text ("" after a success). The grid
  // keeps what it had.
  QString _productLoadError;
  // The last stock load failed: the tiles show the map from before.
  bool _stockLoadFailed = false;

 signals:
  // _products, _stockMap, _isLoadingProducts, _productLoadError or _stockLoadFailed.
  void productsChanged();
  void categoriesChanged();
  // _selectedCategoryId or _searchQuery.
  void filterChanged();
  void cartChanged();
  // Customer, loyalty type, voucher or whole-cart discount.
  void transactionChanged();
  // _allowZeroQty or _requireCustomer.
  void settingsChanged();
  void kitchenChanged();
  void outletNameChanged();
  // Bill mode fields, _openBillCount or _isBillBusy.
  void billChanged();
  void stockSyncChanged();
  void processingChanged();
  void snackRequested(const QString& text, SnackKind kind);
  // The session is no longer valid on resume: return to sign-in.
  void sessionExpired();

 private:
  // One stock load's outcome: a fresh map, a failure, or an answer that a
  // newer stock load has overtaken (to be dropped).
  struct StockAnswer {
    enum class Kind { Fresh, Failed, Stale };
    Kind kind = Kind::Stale;
    StockMap map;
  };

  [[nodiscard]] QCoro::Task<> addProduct(Product product, std::optional<ProductVariant> variant);
  QCoro::Task<StockAnswer> fetchStock();
  // Applies a fresh map or notes a failure; says whether anything changed.
  bool applyStock(StockAnswer answer);

  ProductService productService_;
  CategoryService categoryService_;
  StockService stockService_;
  ModifierService modifierService_;
  SaleService saleService_;
  LoyaltyService loyaltyService_;
  AuthService authService_;
  Presenter presenter_;
  QTimer _searchDebounce;
  QString pendingSearch_;
  RequestGeneration productLoads_;
  RequestGeneration stockLoads_;
  RequestGeneration categoryLoads_;
  RequestGeneration settingsLoads_;
  RequestGeneration billCountLoads_;
  quint64 nextLineId_ = 1;
  quint64 billSession_ = 0;
  int productRequests_ = 0;
  bool started_ = false;
  // Last: destroyed first, so every coroutine sees the state gone.
  TaskScope scope_;
};
