/*
 * The cashier screen. It builds the product grid, search field, category tabs, note bars, bill
 * banner and cart bar, and keeps them in step with a PosController that holds the catalogue, cart,
 * open bill and selling state. Controller signals drive handlers that show or hide widgets and
 * switch a stacked widget between loading placeholders, the empty view, the error view and the
 * grid. Cart model signals gather the touched product ids in cartTouched_, and linesChanged then
 * refreshes just those tiles. relayout() recomputes the grid metrics from the window and viewport
 * widths after every resize, show, viewport resize and product change.
 */
#include "screens/pos/pos_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/ports/screen_navigation.h"
#include "screens/pos/addon_select_sheet.h"
#include "screens/pos/bills/bill_banner.h"
#include "screens/pos/bills/open_bill_flow.h"
#include "screens/pos/cart_badge.h"
#include "screens/pos/category_tabs.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/product_card.h"
#include "screens/pos/product_grid.h"
#include "screens/pos/product_image_loader.h"
#include "screens/pos/variant_dialog.h"
#include "services/api/api_service.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/app_text.h"
#include "widgets/count_badge.h"
#include "widgets/empty_view.h"
#include "widgets/field_icons.h"
#include "widgets/page_scaffold.h"
#include "widgets/product_card_shimmer.h"
#include "widgets/widget_parts.h"

using namespace AppPalette;

namespace {

// A full-width note over the grid: amber for stale stock, red for a failed load.
QWidget* noteBar(const QColor& fill, const QColor& line, const QColor& text, const QString& message, QLabel** label,
                 QWidget* parent) {
  // The style sheet is keyed on the object name, so the tint and bottom border apply to the bar
  // itself and do not spread to the label or buttons inside it.
  auto* bar = new QFrame(parent);
  bar->setObjectName(QStringLiteral("noteBar"));
  bar->setStyleSheet(
      QStringLiteral("QFrame#noteBar { background: %1; border-bottom: 1px solid %2; }").arg(css(fill), css(line)));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 8, 12, 8);
  auto* l = AppText::label(message, 13, QFont::Medium, text, bar);
  l->setWordWrap(true);
  row->addWidget(l, 1);
  // Callers pass a label pointer only when they set the text later. The stock warning passes null
  // because its text never changes.
  if (label) *label = l;
  // Every bar starts hidden. The handlers below decide when each one is shown.
  bar->hide();
  return bar;
}

}  // namespace

PosScreen::PosScreen(QWidget* parent)
    : ShellTabScreen(parent), controller_(new PosController(this)), images_(new ProductImageLoader(this)) {
  setAccessibleName(QStringLiteral("Kasir"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Kasir"), false, this);
  outer->addWidget(scaffold_);

  AppBar* bar = scaffold_->appBar();
  bills_ = bar->addAction(QStringLiteral("receipt_long"), QStringLiteral("Bill Tersimpan"));
  bills_->setAccessibleName(QStringLiteral("Bill Tersimpan"));
  // The button stays hidden until onKitchenChanged finds the kitchen enabled.
  bills_->hide();
  // The badge is a child of the bills button, placed at a fixed offset over its corner. It moves
  // and hides together with the button.
  billCount_ = new CountBadge(bills_);
  billCount_->move(22, 2);
  sync_ = bar->addAction(QStringLiteral("inventory"), QStringLiteral("Sinkronkan Stok"));
  sync_->setAccessibleName(QStringLiteral("Sinkronkan Stok"));
  // The sync task runs in the controller's scope, so it is tied to the controller and not to this
  // click.
  connect(sync_, &QToolButton::clicked, this,
          [this] { controller_->scope().start(controller_->catalogue().syncStock()); });
  scaffold_->addRefreshAction([this] { controller_->catalogue().reload(); });

  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("posBody"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  stockWarning_ = noteBar(warningTint, warningLine, warningText,
                          QStringLiteral("Stok belum diperbarui: gagal memuat stok. Angka stok dari muatan terakhir."),
                          nullptr, body_);
  column->addWidget(stockWarning_);
  QLabel* errorLabel = nullptr;
  // The error text is filled in by onProductsChanged. The retry button goes into the bar's own
  // row, and the cast holds because noteBar always lays its bar out with a QHBoxLayout.
  productError_ = noteBar(dangerTint, dangerLine, dangerDark, QString(), &errorLabel, body_);
  auto* retry = new QPushButton(QStringLiteral("Coba Lagi"), productError_);
  retry->setProperty("variant", QStringLiteral("text"));
  retry->setAccessibleName(QStringLiteral("Coba Lagi"));
  connect(retry, &QPushButton::clicked, this, [this] { controller_->catalogue().reload(); });
  static_cast<QHBoxLayout*>(productError_->layout())->addWidget(retry);
  errorText_ = errorLabel;
  column->addWidget(productError_);
  blockedBar_ = noteBar(warningTint, warningLine, warningText, QString(), &blockedText_, body_);
  blockedBar_->setObjectName(QStringLiteral("sellingBlocked"));
  column->addWidget(blockedBar_);

  billBanner_ = new BillBanner(body_);
  billBanner_->hide();
  column->addWidget(billBanner_);

  searchStrip_ = new QWidget(body_);
  searchStrip_->setObjectName(QStringLiteral("searchStrip"));
  searchStrip_->setStyleSheet(QStringLiteral("QWidget#searchStrip { background: white; }"));
  auto* searchRow = new QHBoxLayout(searchStrip_);
  searchRow->setContentsMargins(16, 10, 16, 6);
  search_ = new QLineEdit(searchStrip_);
  search_->setPlaceholderText(QStringLiteral("Cari produk..."));
  search_->setAccessibleName(QStringLiteral("Cari produk"));
  FieldIcons::enableClearButton(search_, QStringLiteral("Hapus pencarian"));
  FieldIcons::addLeading(search_, AppIcons::icon(QStringLiteral("search"), muted, 18), QStringLiteral("Cari produk"));
  search_->setMinimumHeight(44);
  connect(search_, &QLineEdit::textChanged, this,
          [this](const QString& text) { controller_->catalogue().onSearchChanged(text); });
  searchRow->addWidget(search_);
  column->addWidget(searchStrip_);

  categoryStrip_ = new QWidget(body_);
  categoryStrip_->setObjectName(QStringLiteral("categoryStrip"));
  categoryStrip_->setStyleSheet(
      QStringLiteral("QWidget#categoryStrip { background: white; border-bottom: 1px solid %1; }").arg(css(border)));
  auto* chipRow = new QHBoxLayout(categoryStrip_);
  chipRow->setContentsMargins(16, 4, 16, 10);
  categoryPlaceholder_ = new QWidget(categoryStrip_);
  // While categories load, this fixed 40 px spacer holds the strip's height. onCategoriesChanged
  // swaps it for the tabs.
  categoryPlaceholder_->setFixedHeight(40);
  chipRow->addWidget(categoryPlaceholder_);
  tabs_ = new CategoryTabs(categoryStrip_);
  tabs_->hide();
  // The chosen id, which may be empty, goes to the catalogue. The selection shown on the tabs
  // comes back through filterChanged.
  tabs_->onSelected = [this](std::optional<qint64> id) { controller_->catalogue().onCategoryChanged(id); };
  chipRow->addWidget(tabs_);
  column->addWidget(categoryStrip_);

  // Pages are added in this order: placeholders, empty, error, grid. body() maps the current page
  // back to a Body value, and every other page counts as the grid.
  stack_ = new QStackedWidget(body_);
  shimmer_ = new ProductGrid;
  shimmerScroll_ = WidgetParts::plainScrollArea(shimmer_, stack_);
  stack_->addWidget(shimmerScroll_);
  empty_ = new EmptyView(QStringLiteral("inventory"), QStringLiteral("Produk tidak ditemukan"),
                         QStringLiteral("Coba ubah kata kunci atau kategori"), stack_);
  stack_->addWidget(empty_);
  error_ = new QWidget(stack_);
  {
    auto* errorColumn = new QVBoxLayout(error_);
    errorColumn->addStretch(1);
    errorViewText_ = AppText::label(QStringLiteral("Gagal memuat produk"), 15, QFont::DemiBold, dangerDark, error_);
    errorViewText_->setAlignment(Qt::AlignHCenter);
    errorViewText_->setWordWrap(true);
    errorColumn->addWidget(errorViewText_);
    auto* again = new QPushButton(QStringLiteral("Coba Lagi"), error_);
    again->setAccessibleName(QStringLiteral("Coba Lagi"));
    connect(again, &QPushButton::clicked, this, [this] { controller_->catalogue().reload(); });
    errorColumn->addSpacing(10);
    errorColumn->addWidget(again, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
  }
  stack_->addWidget(error_);
  grid_ = new ProductGrid;
  gridScroll_ = WidgetParts::plainScrollArea(grid_, stack_);
  stack_->addWidget(gridScroll_);
  // Both viewports are watched because their width changes without the screen resizing, for
  // example when a scroll bar appears. eventFilter then calls relayout().
  gridScroll_->viewport()->installEventFilter(this);
  shimmerScroll_->viewport()->installEventFilter(this);
  column->addWidget(stack_, 1);
  scaffold_->setContent(body_);

  // The cart bar is a child of body_ but is not added to the column. relayout() positions it over
  // the body with placeIn.
  cartBar_ = new CartBadge(body_);
  SnackBarClearance::keepClear(cartBar_);

  // Cards are matched by their resolved image address, so every card that shares an image gets the
  // decoded picture.
  connect(images_, &ProductImageLoader::finished, this, [this](const QString& address, const QImage& image) {
    for (ProductCard* card : cards())
      if (ApiService::getImageUrl(card->product().image) == address) card->setImage(image);
  });
  // Progress is a fraction of the total, for example 512 of 2048 bytes gives 0.25. An unknown or
  // zero total gives -1.0.
  connect(images_, &ProductImageLoader::progress, this, [this](const QString& address, qint64 received, qint64 total) {
    for (ProductCard* card : cards())
      if (ApiService::getImageUrl(card->product().image) == address)
        card->setImageLoading(total > 0 ? double(received) / double(total) : -1.0);
  });

  CatalogueController* catalogue = &controller_->catalogue();
  connect(catalogue, &CatalogueController::productsChanged, this, &PosScreen::onProductsChanged);
  // The tiles of the products a cart change touched follow it; the bar follows the totals.
  const Cart* cart = &controller_->cart();
  connect(cart, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { noteCartRows(first, last); });
  connect(cart, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to) { noteCartRows(from.row(), to.row()); });
  connect(cart, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) { noteCartRows(first, last); });
  connect(cart, &QAbstractItemModel::modelAboutToBeReset, this, [this, cart] { noteCartRows(0, int(cart->size()) - 1); });
  connect(cart, &QAbstractItemModel::modelReset, this, [this, cart] { noteCartRows(0, int(cart->size()) - 1); });
  // linesChanged uses up the ids gathered above and also refreshes the cart bar.
  connect(cart, &Cart::linesChanged, this, &PosScreen::onCartChanged);
  connect(catalogue, &CatalogueController::categoriesChanged, this, &PosScreen::onCategoriesChanged);
  connect(catalogue, &CatalogueController::filterChanged, this,
          [this] { tabs_->setSelectedId(controller_->catalogue().selectedCategoryId()); });
  connect(controller_, &PosController::kitchenChanged, this, &PosScreen::onKitchenChanged);
  // A bill change updates both the banner and the cart bar, because the bill alters the totals.
  connect(&controller_->bill(), &OpenBillSession::changed, this, &PosScreen::onBillChanged);
  connect(&controller_->bill(), &OpenBillSession::changed, this, &PosScreen::onCartChanged);
  connect(catalogue, &CatalogueController::stockSyncChanged, this, &PosScreen::onSyncChanged);
  connect(controller_, &PosController::sellingChanged, this, &PosScreen::onSellingChanged);
  connect(controller_, &PosController::outletNameChanged, this,
          [this] { scaffold_->appBar()->setSubtitle(QStringLiteral("storefront"), controller_->outletName()); });
  connect(controller_, &PosController::snackRequested, this, [this](const QString& text, SnackKind kind) {
    // Snacks from a screen that is no longer mounted are dropped. The rest show for 4 seconds.
    if (!isMounted(this)) return;
    if (Navigator* nav = navigatorFor(this))
      nav->showSnackBar(text, SnackBarOptions{kind, std::chrono::milliseconds(4000), true});
  });
  connect(controller_, &PosController::sessionExpired, this, [this] { returnToSignIn(this); });

  // The controller calls these to ask for UI. The variant dialog runs in the controller's scope
  // like the other cart tasks.
  PosController::Presenter presenter;
  presenter.showVariantDialog = [this](const Product& product) { controller_->scope().start(runVariantDialog(product)); };
  presenter.chooseAddons = [this](QList<ModifierGroup> groups, QString title) {
    return showAddonSelectSheet(this, std::move(groups), std::move(title));
  };
  presenter.confirmEndAttempt = [this](PaymentAction action) {
    return AttemptPrompt::confirmEnd(navigatorFor(this), action);
  };
  controller_->setPresenter(std::move(presenter));
  wireFlows();

  // The handlers run once here so the widgets match the controller's current state before any
  // signal arrives.
  onProductsChanged();
  onCartChanged();
  onSellingChanged();
}

PosScreen::~PosScreen() = default;

void PosScreen::wireFlows() {
  checkout_ = new CheckoutFlow(controller_, this, this);
  // The bill flow gets the checkout flow's success dialogs, so both flows share them.
  billFlow_ = new OpenBillFlow(controller_, &checkout_->successDialogs(), this, this);
  connect(cartBar_, &CartBadge::tapped, checkout_, &CheckoutFlow::openCartPage);
  connect(bills_, &QToolButton::clicked, billFlow_, &OpenBillFlow::showOpenBillsPage);
  connect(billBanner_, &BillBanner::payRequested, billFlow_, &OpenBillFlow::startBillSettle);
  connect(billBanner_, &BillBanner::voidRequested, billFlow_, &OpenBillFlow::voidBill);
  connect(billBanner_, &BillBanner::exitRequested, billFlow_, &OpenBillFlow::exitBillMode);
  joinFlows(checkout_, billFlow_);
}

// Connects checkout requests that belong to open bills to the bill flow.
void PosScreen::joinFlows(CheckoutFlow* checkout, OpenBillFlow* bills) {
  connect(checkout, &CheckoutFlow::billPaymentRequested, bills, &OpenBillFlow::startBillSettle);
  connect(checkout, &CheckoutFlow::secondaryActionRequested, bills, &OpenBillFlow::secondaryAction);
}

void PosScreen::startLoading() { controller_->start(); }

void PosScreen::refreshData() { controller_->refreshData(); }
void PosScreen::refreshAfterOutletSwitch() { controller_->refreshAfterOutletSwitch(); }
void PosScreen::refreshOutletName() { controller_->refreshOutletName(); }
void PosScreen::holdForOutletSwitch(bool pending) { controller_->setOutletSwitchPending(pending); }

PosScreen::Body PosScreen::body() const {
  QWidget* w = stack_->currentWidget();
  if (w == shimmerScroll_) return Body::Loading;
  if (w == empty_) return Body::Empty;
  if (w == error_) return Body::Error;
  return Body::Grid;
}

// Only tiles that are ProductCards are returned. The grid's other tile kinds are skipped.
QList<ProductCard*> PosScreen::cards() const {
  QList<ProductCard*> result;
  for (QWidget* tile : grid_->tiles())
    if (auto* card = qobject_cast<ProductCard*>(tile)) result.append(card);
  return result;
}

// Returns the first card with that product id, or null when none is in the grid.
ProductCard* PosScreen::cardFor(qint64 productId) const {
  for (ProductCard* card : cards())
    if (card->product().id == productId) return card;
  return nullptr;
}

// The layout rules take the window width, not this screen's width, when choosing grid metrics and
// compact modes.
int PosScreen::windowWidth() const {
  const QWidget* w = window();
  return w ? w->width() : width();
}

void PosScreen::onProductsChanged() {
  const CatalogueController& catalogue = controller_->catalogue();
  const bool loading = catalogue.isLoadingProducts();
  stockWarning_->setVisible(catalogue.stockLoadFailed());
  const bool failed = !catalogue.productLoadError().isEmpty();
  // The error bar appears only when a load failed but a list is still on screen, which means the
  // products shown come from an earlier load. When a load fails with no products, the full error
  // page is shown instead.
  productError_->setVisible(failed && !loading && !catalogue.products().isEmpty());
  if (errorText_) errorText_->setText(catalogue.productLoadError() + ". Menampilkan produk dari muatan terakhir.");
  if (failed) errorViewText_->setText(catalogue.productLoadError());
  if (loading) {
    stack_->setCurrentWidget(shimmerScroll_);
  } else if (catalogue.products().isEmpty()) {
    stack_->setCurrentWidget(failed ? error_ : empty_);
    // A load that ends with no products drops the tiles of the previous list.
    if (wasLoading_) grid_->setTiles({});
  } else {
    // Tiles are rebuilt when a load has just finished or the product count changed. Otherwise only
    // stock figures are updated. Example: a stock sync on the same 20 products while not loading
    // updates stock only, but a finished reload of those 20 rebuilds all tiles.
    if (wasLoading_ || grid_->tileCount() != catalogue.products().size()) rebuildCards();
    else updateStock();
    stack_->setCurrentWidget(gridScroll_);
  }
  // Remembers this call's loading state, so the next call can tell that a load just ended.
  wasLoading_ = loading;
  relayout();
}

void PosScreen::rebuildCards() {
  // Tiles are built as they come near the view, from the list of this load.
  const QList<Product> products = controller_->catalogue().products();
  // The lambda holds its own copy of this load's list. Tiles built later on scroll still index the
  // same products even if the catalogue has changed since.
  grid_->setLazyTiles(int(products.size()), [this, products](int index) { return buildCard(products[index]); });
}

ProductCard* PosScreen::buildCard(const Product& product) {
  auto* card = new ProductCard(product, metrics_.style);
  card->setStockQty(PosRules::tileStockQty(product, controller_->catalogue().stockMap()));
  card->setCartQuantity(controller_->cart().quantityOf(product.id));
  const qint64 id = product.id;
  // On a tap, the product is looked up by id in the current catalogue, not in the tile's copy, so
  // the cart gets the latest data. If the id is gone, the tap does nothing.
  connect(card, &ProductCard::tapped, this, [this, id] {
    for (const Product& p : controller_->catalogue().products())
      if (p.id == id) {
        controller_->scope().start(controller_->addToCart(p));
        return;
      }
  });
  applyImage(card);
  return card;
}

// An empty address or a fetch that already failed marks the card failed without fetching again. A
// cache hit is applied at once. Otherwise the card shows loading until the finished signal fills
// it in.
void PosScreen::applyImage(ProductCard* card) {
  const QString address = ApiService::getImageUrl(card->product().image);
  if (address.isEmpty()) {
    card->setImageFailed();
    return;
  }
  const QImage cached = images_->cached(address);
  if (!cached.isNull()) {
    card->setImage(cached);
  } else if (images_->hasFailed(address)) {
    card->setImageFailed();
  } else {
    card->setImageLoading();
    images_->fetch(address);
  }
}

void PosScreen::updateStock() {
  for (ProductCard* card : cards())
    card->setStockQty(PosRules::tileStockQty(card->product(), controller_->catalogue().stockMap()));
}

// first is clamped to 0 and the loop stops at the cart's size, so ranges such as (0, -1) or past
// the end add nothing.
void PosScreen::noteCartRows(int first, int last) {
  const QList<CartItem>& lines = controller_->cart().lines();
  for (int row = std::max(0, first); row <= last && row < lines.size(); ++row)
    cartTouched_.insert(lines[row].product.id);
}

void PosScreen::onCartChanged() {
  // Only the touched tiles get a new quantity. The set is then cleared so the next change starts
  // empty.
  if (!cartTouched_.isEmpty()) {
    for (ProductCard* card : cards())
      if (cartTouched_.contains(card->product().id))
        card->setCartQuantity(controller_->cart().quantityOf(card->product().id));
    cartTouched_.clear();
  }
  // The cart bar is updated on every call, touched ids or not.
  cartBar_->setContent(controller_->cart().itemCount(), controller_->totals().grandTotal);
}

void PosScreen::onCategoriesChanged() {
  const CatalogueController& catalogue = controller_->catalogue();
  categoryPlaceholder_->setVisible(catalogue.isLoadingCategories());
  tabs_->setVisible(!catalogue.isLoadingCategories());
  tabs_->setCategories(catalogue.categories(), catalogue.selectedCategoryId());
}

void PosScreen::onKitchenChanged() {
  // Banner visibility depends on the kitchen being enabled, so the bill state is recomputed here
  // as well.
  bills_->setVisible(controller_->kitchenEnabled());
  onBillChanged();
}

void PosScreen::onBillChanged() {
  const OpenBillSession& bill = controller_->bill();
  billCount_->setCount(bill.openBillCount());
  // The badge is hidden when there are no open bills.
  billCount_->setVisible(bill.openBillCount() > 0);
  billBanner_->setBill(bill.label(), bill.sentItems().size(), bill.total());
  // The banner shows only with the kitchen enabled and the controller in bill mode.
  billBanner_->setVisible(controller_->kitchenEnabled() && controller_->isBillMode());
}

void PosScreen::onSyncChanged() {
  const bool syncing = controller_->catalogue().isSyncingStock();
  sync_->setEnabled(!syncing);
  // The sync button is disabled and dimmed while a sync runs, so a second sync cannot start.
  sync_->setIcon(AppIcons::icon(QStringLiteral("inventory"), syncing ? faint : inkSoft, 22));
}

void PosScreen::onSellingChanged() {
  // Nothing is sold while a payment, a bill action or an outlet switch is
  // out; the strip says which.
  const bool blocked = controller_->isSellingBlocked();
  blockedText_->setText(controller_->blockedText());
  blockedBar_->setVisible(blocked);
  // The grid, banner and bills button are disabled together so no sale or bill action can start
  // while selling is blocked.
  grid_->setEnabled(!blocked);
  billBanner_->setEnabled(!blocked);
  bills_->setEnabled(!blocked);
}

void PosScreen::relayout() {
  const int w = windowWidth();
  const int available = gridScroll_->viewport()->width();
  // Before the viewport is first laid out its width is 0, so the screen's own width is used
  // instead.
  metrics_ = PosRules::gridMetrics(w, available > 0 ? available : width());
  grid_->setMetrics(metrics_, metrics_.aspectRatio);
  shimmer_->setMetrics(metrics_, metrics_.shimmerAspectRatio);
  // Placeholders only while products load: once the grid stands they would
  // only keep their sweep animations running unseen.
  const int placeholderCount = controller_->catalogue().isLoadingProducts() ? metrics_.shimmerCount : 0;
  // Placeholders are rebuilt only when the count changes. For example, 12 loading placeholders
  // already present are left alone, and once loading stops the count becomes 0 and they are
  // removed.
  if (shimmer_->tileCount() != placeholderCount) {
    QList<QWidget*> placeholders;
    for (int i = 0; i < placeholderCount; ++i) placeholders.append(new ProductCardShimmer);
    shimmer_->setTiles(std::move(placeholders));
  }
  for (ProductCard* card : cards()) card->setStyle(metrics_.style);
  // The search field and chips follow the grid's content width when it is centred.
  const int content = PosRules::desktopContentMaxWidth(w);
  // Centres the strips on the content width. For example, a 1400 px body with 1000 px content
  // gives a 216 px side margin, and any body narrower than the content plus 0 is clamped to 16.
  const int side = std::max(16, (body_->width() - content) / 2 + 16);
  searchStrip_->layout()->setContentsMargins(side, 10, side, 6);
  categoryStrip_->layout()->setContentsMargins(side, 4, side, 10);
  cartBar_->placeIn(body_->rect(), w);
  // Below 600 px of window width the banner switches to its compact form.
  billBanner_->setCompact(w < 600);
  billBanner_->layout()->setContentsMargins(side, 10, side, 10);
}

void PosScreen::resizeEvent(QResizeEvent* event) {
  ShellTabScreen::resizeEvent(event);
  relayout();
}

void PosScreen::showEvent(QShowEvent* event) {
  ShellTabScreen::showEvent(event);
  relayout();
}

bool PosScreen::eventFilter(QObject* watched, QEvent* event) {
  // Only resizes of the two watched viewports trigger a relayout. Every event still goes on to the
  // base class.
  if (event->type() == QEvent::Resize && (watched == gridScroll_->viewport() || watched == shimmerScroll_->viewport()))
    relayout();
  return ShellTabScreen::eventFilter(watched, event);
}

QCoro::Task<> PosScreen::runVariantDialog(Product product) {
  // The guard lets the code check, after the dialog returns, whether the screen still exists.
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  QPointer<PosController> controller = controller_;
  // The stock callback holds a QPointer and returns 0 once the controller is gone, because the
  // dialog may outlive it.
  auto* dialog = new VariantDialog(
      product,
      [controller](qint64 productId, qint64 variantId) {
        return controller ? controller->getStockQty(productId, variantId) : 0;
      },
      controller_->enforceStockFor(product));
  QCoro::Task<std::optional<qint64>> answer = nav->showDialog<qint64>(dialog);
  const std::optional<qint64> chosen = co_await std::move(answer);
  // Nothing is added if the screen was destroyed or the dialog closed with no choice.
  if (!alive || !chosen) co_return;
  // The chosen id is matched against the variants of the product as it was when the dialog opened.
  // An id that is not found adds nothing.
  for (const ProductVariant& v : product.variants) {
    if (v.id != *chosen) continue;
    QCoro::Task<> add = controller_->addToCartWithVariant(product, v);
    co_await std::move(add);
    co_return;
  }
}
