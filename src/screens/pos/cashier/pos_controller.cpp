/*
 * Runs the cashier screen: it owns the cart, the catalogue, the open-bill session and the payment
 * submission, and the constructor wires them together. The cart asks back through callbacks for
 * stock, for the zero-stock setting and for whether a payment attempt is open, and the
 * submission's busy flag holds the cart. start hooks up resume handling and launches the first
 * loads once; later loads run through scope_ with a generation check, so only the newest answer
 * applies. Cart edits pass through editCart, which asks the cashier before ending an open attempt,
 * and the transaction methods reset submission, bill and cart in a fixed order.
 */
#include "screens/pos/cashier/pos_controller.h"

#include "base/log_categories.h"
#include "models/formatters.h"
#include "models/open_bill.h"
#include "navigation/app_lifecycle.h"
#include "screens/pos/cashier/pos_loads.h"
#include "screens/pos/cashier/pos_rules.h"
#include "services/api/api_service.h"
#include "services/printing/printer_service.h"
#include "services/session/preferences.h"

namespace {

constexpr qsizetype kLogCut = 300;

// Trims exception text to 300 characters before it is logged.
QString cut(const QString& text) { return text.left(kLogCut); }

}  // namespace

PosController::PosController(QObject* parent) : QObject(parent), scope_(QStringLiteral("[POS]")) {
  cart_.setStockRule([this](qint64 product, std::optional<qint64> variant) { return getStockQty(product, variant); },
                     [this] { return allowZeroQty_; });
  // An attempt counts as open only while no payment is being sent and the submission still holds
  // one; while a payment is being sent, busyChanged holds the cart instead.
  cart_.setAttemptCheck([this] { return !submission_.isBusy() && submission_.attempt() != nullptr; });
  connect(&submission_, &PaymentSubmission::busyChanged, this, [this](bool busy) {
    cart_.setHeld(Cart::Hold::Payment, busy);
    emit sellingChanged();
  });
  connect(&catalogue_, &CatalogueController::snackRequested, this,
          [this](const QString& text, bool error) { showSnack(text, error); });
}

PosController::~PosController() = default;

void PosController::start() {
  // Repeat calls do nothing, so the resume connection and the first loads happen once.
  if (started_) return;
  started_ = true;
  connect(&AppLifecycle::instance(), &AppLifecycle::resumed, this, &PosController::onResumed);
  scope_.start(catalogue_.loadCategories());
  scope_.start(catalogue_.loadProducts());
  scope_.start(loadPosSettings());
  scope_.start(loadKitchenModule());
  refreshOutletName();
  scope_.start(autoConnectPrinterIfNeeded());
}

// ---- the shell's calls ----

void PosController::refreshData() {
  scope_.start(catalogue_.loadCategories());
  scope_.start(catalogue_.loadProducts());
  scope_.start(loadPosSettings());
  refreshOutletName();
}

void PosController::refreshAfterOutletSwitch() {
  // The old outlet's catalogue and stock must not stay on screen (or be sold
  // from) should the new outlet's load fail.
  catalogue_.forget();
  refreshData();
  // A bill of the previous outlet must not take this outlet's lines.
  if (isBillMode()) exitBillMode();
  else clearTransactionState();
  // exitBillMode already clears the transaction, so exactly one clearing runs, and the switch hold
  // is lifted only after that.
  setOutletSwitchPending(false);
}

void PosController::setOutletSwitchPending(bool pending) {
  if (switchPending_ == pending) return;
  switchPending_ = pending;
  cart_.setHeld(Cart::Hold::OutletSwitch, pending);
  emit sellingChanged();
}

QString PosController::blockedText() const {
  // A busy payment's text comes before the outlet switch; an empty result means nothing blocks.
  if (submission_.isBusy()) return submission_.busyText();
  if (switchPending_) return QString::fromUtf8(kSwitchingText);
  return {};
}

void PosController::refreshOutletName() {
  const QString name = Preferences::get(PreferenceKeys::outletName);
  // An unchanged name emits nothing.
  if (name == outletName_) return;
  outletName_ = name;
  emit outletNameChanged();
}

// ---- the till ----

void PosController::setTillRules(bool allowZeroQty, bool requireCustomer) {
  allowZeroQty_ = allowZeroQty;
  requireCustomer_ = requireCustomer;
  emit settingsChanged();
}

void PosController::setKitchenEnabled(bool enabled) {
  kitchenEnabled_ = enabled;
  emit kitchenChanged();
}

// ---- loads ----

QCoro::Task<> PosController::loadPosSettings() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = settingsLoads_.next();
  QCoro::Task<std::optional<PosSettings>> load = PosLoads::posSettings();
  const std::optional<PosSettings> settings = co_await std::move(load);
  if (!alive || !settingsLoads_.isCurrent(request)) co_return;
  // A failed settings load turns both rules off instead of keeping the previous ones.
  setTillRules(settings && settings->allowZeroQty, settings && settings->requireCustomer);
}

QCoro::Task<> PosController::loadKitchenModule() {
  bool enabled = false;
  try {
    // A throw counts as no kitchen module, and the open bill count is then never loaded.
    enabled = authService_.hasKitchenScope();
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[POS] Error reading the kitchen module:" << cut(QString::fromUtf8(e.what()));
  }
  setKitchenEnabled(enabled);
  if (enabled) scope_.start(loadOpenBillCount());
  co_return;
}

QCoro::Task<> PosController::loadOpenBillCount() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = billCountLoads_.next();
  QCoro::Task<std::optional<int>> load = PosLoads::openBillCount(saleService_);
  const std::optional<int> count = co_await std::move(load);
  // A failed count leaves the previous count in place.
  if (!alive || !billCountLoads_.isCurrent(request) || !count) co_return;
  bill_.setOpenBillCount(*count);
}

void PosController::onResumed() {
  qCDebug(lcScreens).noquote() << "[POS] App resumed, checking session and reloading...";
  scope_.start(checkSessionAndReload());
  scope_.start(autoConnectPrinterIfNeeded());
}

QCoro::Task<> PosController::checkSessionAndReload() {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<bool> check = ApiService::instance().hasValidSession();
  const bool valid = co_await std::move(check);
  // A controller that is gone reloads nothing.
  if (!alive) co_return;
  // With a valid session only products and stock are reloaded, not categories or settings.
  if (valid) {
    QCoro::Task<> load = catalogue_.loadProducts();
    co_await std::move(load);
    co_return;
  }
  qCDebug(lcScreens).noquote() << "[POS] Session expired, navigating to login...";
  emit sessionExpired();
}

QCoro::Task<> PosController::autoConnectPrinterIfNeeded() {
  if (isAutoConnectingPrinter_) co_return;
  const TaskScope::Token alive = scope_.token();
  isAutoConnectingPrinter_ = true;
  try {
    QCoro::Task<bool> attempt = PrinterService::instance().autoConnectSavedPrinter();
    co_await std::move(attempt);
  } catch (...) {
    // The flag is cleared on both the success and the throwing path so a later resume can try
    // again; once the controller is gone it is left alone.
    if (alive) isAutoConnectingPrinter_ = false;
    throw;  // the scope reports it
  }
  if (alive) isAutoConnectingPrinter_ = false;
}

// ---- adding to the cart ----

bool PosController::enforceStockFor(const Product& product) const {
  return PosRules::enforceStockFor(product, allowZeroQty_);
}

qint64 PosController::getStockQty(qint64 productId, std::optional<qint64> variantId) const {
  return catalogue_.stockQty(productId, variantId);
}

QString PosController::formatPrice(double amount) const { return formatRupiah(amount); }

void PosController::showSnack(const QString& text, bool error) {
  emit snackRequested(text, error ? SnackKind::Error : SnackKind::Success);
}

QCoro::Task<Cart::Edit> PosController::editCart(std::function<Cart::Edit()> change) {
  const TaskScope::Token alive = scope_.token();
  // The change runs once; on WouldEndAttempt the cashier is asked and, on agreement, it runs a
  // second time against the cart as it is then, while any other first answer returns without
  // asking.
  Cart::Edit edit = change();
  if (edit.kind == Cart::Edit::Kind::WouldEndAttempt) {
    const PaymentAttempt* open = submission_.attempt();
    // The key is kept so the attempt can be recognised after the await, when another may have
    // replaced it.
    const QString key = open ? open->key : QString();
    bool agreed = false;
    // Without an attempt or a confirm callback, agreed stays false and the refused edit is
    // returned.
    if (open && presenter_.confirmEndAttempt) {
      QCoro::Task<bool> asked = presenter_.confirmEndAttempt(open->action);
      agreed = co_await std::move(asked);
    }
    if (!alive) co_return edit;
    if (!agreed) co_return edit;
    // Only the attempt the cashier was asked about.
    if (submission_.attempt() && submission_.attempt()->key == key) submission_.abandon();
    edit = change();
  }
  // Held shows the blocking reason, or a general busy text when nothing reports one.
  if (edit.kind == Cart::Edit::Kind::Held)
    showSnack(blockedText().isEmpty() ? QString::fromUtf8(kBusyText) : blockedText(), true);
  co_return edit;
}

QCoro::Task<> PosController::addToCart(Product product) {
  QCoro::Task<> add = addProduct(std::move(product), std::nullopt);
  co_await std::move(add);
}

QCoro::Task<> PosController::addToCartWithVariant(Product product, ProductVariant variant) {
  QCoro::Task<> add = addProduct(std::move(product), std::move(variant));
  co_await std::move(add);
}

QCoro::Task<> PosController::addProduct(Product product, std::optional<ProductVariant> variant) {
  const TaskScope::Token alive = scope_.token();
  // A blocked screen is answered with a snack before any rule or service is asked.
  if (isSellingBlocked()) {
    showSnack(blockedText(), true);
    co_return;
  }
  PosRules::AddInput input;
  input.product = &product;
  input.variant = variant;
  input.cart = &cart_.lines();
  input.stock = &catalogue_.stockMap();
  input.allowZeroQty = allowZeroQty_;
  input.kitchenEnabled = kitchenEnabled_;
  input.hasAddonGroups = kitchenEnabled_;  // ask first; the groups decide below
  PosRules::AddDecision decision = PosRules::decideAdd(input);

  QList<ModifierGroup> groups;
  if (decision.kind == PosRules::AddDecision::Kind::AskAddons) {
    QCoro::Task<QList<ModifierGroup>> load = modifierService_.getForProduct(product.id);
    QList<ModifierGroup> all = co_await std::move(load);
    if (!alive) co_return;
    // Groups without options are dropped, so a product whose groups are all empty takes the plain
    // add path on the second decision.
    for (ModifierGroup& group : all)
      if (!group.options.isEmpty()) groups.append(std::move(group));
    // The cart may have changed while the groups were on their way.
    input.cart = &cart_.lines();
    input.stock = &catalogue_.stockMap();
    input.allowZeroQty = allowZeroQty_;
    input.hasAddonGroups = !groups.isEmpty();
    decision = PosRules::decideAdd(input);
  }

  switch (decision.kind) {
    case PosRules::AddDecision::Kind::ChooseVariant:
      // A product that needs a variant is handed to the dialog; nothing is added here.
      if (presenter_.showVariantDialog) presenter_.showVariantDialog(product);
      co_return;
    case PosRules::AddDecision::Kind::Refuse: showSnack(decision.message, true); co_return;
    case PosRules::AddDecision::Kind::AskAddons: {
      if (!presenter_.chooseAddons) co_return;
      QCoro::Task<std::optional<QList<SelectedModifier>>> sheet =
          presenter_.chooseAddons(groups, PosRules::addonTitle(product, variant));
      std::optional<QList<SelectedModifier>> chosen = co_await std::move(sheet);
      if (!alive || !chosen) co_return;
      const std::optional<qint64> variantId = variant ? std::optional<qint64>(variant->id) : std::nullopt;
      // The sheet was open a while: the stock rule asks again.
      if (const std::optional<qint64> onHand = cart_.stockRefusal(product, variantId)) {
        // Fewer than one piece on hand reads as out of stock, otherwise the count is shown; 3 on
        // hand gives the not-enough prefix followed by 3.
        showSnack(*onHand < 1 ? QString::fromUtf8(PosRules::kOutOfStockText)
                              : QString::fromUtf8(PosRules::kNotEnoughStockPrefix) + QString::number(*onHand),
                  true);
        co_return;
      }
      // A line with add-ons becomes a new line through add, never a merge.
      CartItem line;
      line.product = std::move(product);
      line.variant = std::move(variant);
      line.modifiers = std::move(*chosen);
      QCoro::Task<Cart::Edit> adding = editCart([this, line] { return cart_.add(line); });
      co_await std::move(adding);
      co_return;
    }
    case PosRules::AddDecision::Kind::Merge:
    case PosRules::AddDecision::Kind::Append: {
      // addPiece applies the stock rule itself and answers NoStock with the count, so Merge and
      // Append both go through it.
      QCoro::Task<Cart::Edit> adding = editCart([this, product, variant] { return cart_.addPiece(product, variant); });
      const Cart::Edit edit = co_await std::move(adding);
      if (!alive) co_return;
      if (edit.kind == Cart::Edit::Kind::NoStock)
        showSnack(edit.onHand < 1 ? QString::fromUtf8(PosRules::kOutOfStockText)
                                  : QString::fromUtf8(PosRules::kNotEnoughStockPrefix) + QString::number(edit.onHand),
                  true);
      co_return;
    }
  }
}

// ---- the transaction ----

CheckoutTotals PosController::totals() const { return bill_.totalsWith(cart_); }

// The submission's attempt is abandoned together with the cart it was for.
void PosController::clearTransactionState() {
  submission_.abandon();
  cart_.clear();
}

void PosController::enterBillMode(const OpenBill& bill) {
  submission_.abandon();
  bill_.enter(bill);
  // The cart keeps only the bill's customer; the bill's existing lines live in the session's
  // sentItems.
  cart_.startBill(bill.customer);
}

void PosController::exitBillMode() {
  // Leaving the bill also empties the cart and its choices, unlike leaveClosedBill below.
  bill_.exit();
  clearTransactionState();
}

// The bill session is left, but the cart and its choices stay as they are.
void PosController::leaveClosedBill() {
  submission_.abandon();
  bill_.exit();
}
