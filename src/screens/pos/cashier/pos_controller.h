#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/cart_item.h"
#include "models/checkout_totals.h"
#include "models/modifier_group.h"
#include "models/product.h"
#include "models/selected_modifier.h"
#include "navigation/snack_bar_host.h"
#include "screens/pos/cashier/open_bill_session.h"
#include "screens/pos/cashier/cart.h"
#include "screens/pos/cashier/catalogue_controller.h"
#include "services/catalogue/modifier_service.h"
#include "services/sales/loyalty_service.h"
#include "services/sales/payment_submission.h"
#include "services/sales/payments_in_flight.h"
#include "services/sales/sale_service.h"
#include "services/session/auth_service.h"

struct OpenBill;

// The cashier's world without a widget, composed of its owners: the
// catalogue (CatalogueController), the cart with its checkout choices (Cart),
// the open bill in progress (OpenBillSession) and the one road every payment
// takes (PaymentSubmission). What is left here are the till's switches, the
// loads at start and on the shell's calls, adding a tapped product, and the
// rules that tie the owners together:
// - while a payment or a bill action is on its way, or an outlet switch is
//   pending, the cart is held (nothing can be sold);
// - while a payment's outcome is in doubt, an edit of the transaction asks
//   the cashier first (presenter's confirmEndAttempt) and only then ends it;
// - clearing the transaction (new transaction, emptied cart, another bill,
//   an outlet switch) ends the open attempt.
class PosController : public QObject {
  Q_OBJECT

 public:
  // How the controller asks the screen for a choice. Set by the screen; without
  // them products with variants and kitchen add-ons cannot be added, and an
  // edit that would end an open attempt is refused.
  struct Presenter {
    // Opens the variant dialog for the product and returns at once; the dialog
    // calls addToCartWithVariant when a variant is chosen.
    std::function<void(const Product&)> showVariantDialog;
    // Opens the add-on sheet: the chosen add-ons (possibly none), or nothing
    // when the cashier dismissed it.
    std::function<QCoro::Task<std::optional<QList<SelectedModifier>>>(QList<ModifierGroup>, QString)> chooseAddons;
    // Asks whether the payment in doubt may be given up: true to go on.
    std::function<QCoro::Task<bool>(PaymentAction)> confirmEndAttempt;
  };

  static constexpr const char* kBusyText = PaymentsInFlight::kBusyText;
  static constexpr const char* kSwitchingText = "Outlet sedang diganti, tunggu sebentar";

  explicit PosController(QObject* parent = nullptr);
  ~PosController() override;

  void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  // The loads at start (categories, products with stock, POS settings, kitchen
  // module, outlet name, saved printer) and the resume observer. Once.
  void start();
  bool isStarted() const { return started_; }

  // ---- the shell's calls; each only starts work ----
  void refreshData();
  void refreshAfterOutletSwitch();
  void refreshOutletName();
  // The shell asked for another outlet and waits for the answer: nothing is
  // sold until refreshAfterOutletSwitch (or the switch failed).
  void setOutletSwitchPending(bool pending);
  bool isOutletSwitchPending() const { return switchPending_; }
  // A payment or a bill action is on its way, or an outlet switch pending.
  bool isSellingBlocked() const { return switchPending_ || submission_.isBusy(); }
  // What the tab says while selling is blocked.
  QString blockedText() const;

  // ---- the owners ----
  CatalogueController& catalogue() { return catalogue_; }
  const CatalogueController& catalogue() const { return catalogue_; }
  Cart& cart() { return cart_; }
  const Cart& cart() const { return cart_; }
  OpenBillSession& bill() { return bill_; }
  const OpenBillSession& bill() const { return bill_; }
  PaymentSubmission& submission() { return submission_; }

  // ---- the till ----
  bool allowZeroQty() const { return allowZeroQty_; }
  bool requireCustomer() const { return requireCustomer_; }
  bool kitchenEnabled() const { return kitchenEnabled_; }
  const QString& outletName() const { return outletName_; }
  bool isAutoConnectingPrinter() const { return isAutoConnectingPrinter_; }
  // What the POS settings and the kitchen module say (their loads set them).
  void setTillRules(bool allowZeroQty, bool requireCustomer);
  void setKitchenEnabled(bool enabled);

  // ---- loads ----
  [[nodiscard]] QCoro::Task<> loadPosSettings();
  [[nodiscard]] QCoro::Task<> loadKitchenModule();
  [[nodiscard]] QCoro::Task<> loadOpenBillCount();
  // The application came back (AppLifecycle::resumed).
  void onResumed();
  [[nodiscard]] QCoro::Task<> checkSessionAndReload();
  [[nodiscard]] QCoro::Task<> autoConnectPrinterIfNeeded();

  // ---- adding to the cart ----
  [[nodiscard]] QCoro::Task<> addToCart(Product product);
  [[nodiscard]] QCoro::Task<> addToCartWithVariant(Product product, ProductVariant variant);
  bool enforceStockFor(const Product& product) const;
  qint64 getStockQty(qint64 productId, std::optional<qint64> variantId = std::nullopt) const;
  QString formatPrice(double amount) const;
  // Asks the screen for a snack bar (red for an error, green otherwise).
  void showSnack(const QString& text, bool error = false);
  // One edit of the cart by the cashier: a held cart says why; an edit that
  // would end an open attempt asks first and, when the cashier agrees, ends
  // it and makes the edit. Answers the edit's last outcome.
  [[nodiscard]] QCoro::Task<Cart::Edit> editCart(std::function<Cart::Edit()> change);

  // ---- the transaction ----
  // With the bill in progress: every total of the checkout.
  CheckoutTotals totals() const;
  bool isBillMode() const { return bill_.isActive(); }
  // Empties the cart and its choices, and ends the open attempt.
  void clearTransactionState();
  // Bill mode on `bill`: its state taken, the cart emptied, the bill's customer.
  void enterBillMode(const OpenBill& bill);
  // Out of bill mode, with the transaction state cleared. Nothing is sent:
  // the bill stays open on the server.
  void exitBillMode();
  // Out of bill mode on a bill the server already closed: the cart keeps the
  // lines that did not reach it.
  void leaveClosedBill();

  // Services the checkout pages share with the screen.
  ModifierService& modifierService() { return modifierService_; }
  SaleService& saleService() { return saleService_; }
  LoyaltyService& loyaltyService() { return loyaltyService_; }
  AuthService& authService() { return authService_; }
  // For the checkout pages' own fire-and-forget work tied to the controller's life.
  const TaskScope& scope() const { return scope_; }

 signals:
  // allowZeroQty or requireCustomer.
  void settingsChanged();
  void kitchenChanged();
  void outletNameChanged();
  // isSellingBlocked() may have changed.
  void sellingChanged();
  void snackRequested(const QString& text, SnackKind kind);
  // The session is no longer valid on resume: return to sign-in.
  void sessionExpired();

 private:
  [[nodiscard]] QCoro::Task<> addProduct(Product product, std::optional<ProductVariant> variant);

  CatalogueController catalogue_;
  Cart cart_;
  OpenBillSession bill_;
  ModifierService modifierService_;
  SaleService saleService_;
  LoyaltyService loyaltyService_;
  AuthService authService_;
  PaymentSubmission submission_{&saleService_};
  Presenter presenter_;
  RequestGeneration settingsLoads_;
  RequestGeneration billCountLoads_;
  QString outletName_;
  bool allowZeroQty_ = false;
  bool requireCustomer_ = false;
  bool kitchenEnabled_ = false;
  bool isAutoConnectingPrinter_ = false;
  bool switchPending_ = false;
  bool started_ = false;
  // Last: destroyed first, so every coroutine sees the controller gone.
  TaskScope scope_;
};
