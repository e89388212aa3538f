#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>

#include "models/product.h"
#include "screens/pos/cashier/pos_rules.h"
#include "screens/ports/shell_tab_screen.h"

class BillBanner;
class CartBadge;
class CategoryTabs;
class CheckoutFlow;
class CountBadge;
class OpenBillFlow;
class PageScaffold;
class PosController;
class ProductCard;
class ProductGrid;
class ProductImageLoader;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// The cashier tab: app bar with the outlet, the open-bills and stock-sync
// buttons and the refresh action (F5, the desktop's pull-to-refresh), the
// search field, the category chips, the product grid (or its placeholders,
// the empty state, the failure), and the floating cart bar. Everything it
// shows comes from PosController; it only draws and forwards. On top of the
// cashier's folders, it wires the checkout (opened from the cart bar) and the
// open bills (the app bar's button, the banner, and the cart page's second
// button and bill-mode "Bayar").
class PosScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  enum class Body { Loading, Empty, Error, Grid };

  explicit PosScreen(QWidget* parent = nullptr);
  ~PosScreen() override;

  void refreshData() override;
  void refreshAfterOutletSwitch() override;
  void refreshOutletName() override;
  void holdForOutletSwitch(bool pending) override;

  PosController* controller() const { return controller_; }
  CheckoutFlow* checkoutFlow() const { return checkout_; }
  OpenBillFlow* billFlow() const { return billFlow_; }
  // What the checkout hands to the open bills: the cart page's "Bayar" in
  // bill mode and its second button.
  static void joinFlows(CheckoutFlow* checkout, OpenBillFlow* bills);

  // ---- for tests ----
  Body body() const;
  // The tiles built so far (those that came near the view), in grid order.
  QList<ProductCard*> cards() const;
  ProductCard* cardFor(qint64 productId) const;
  ProductGrid* productGrid() const { return grid_; }
  ProductGrid* shimmerGrid() const { return shimmer_; }
  QLineEdit* searchField() const { return search_; }
  CategoryTabs* categoryTabs() const { return tabs_; }
  CartBadge* cartBadge() const { return cartBar_; }
  QWidget* stockWarning() const { return stockWarning_; }
  QWidget* productErrorBar() const { return productError_; }
  QWidget* sellingBlockedBar() const { return blockedBar_; }
  // The text in place of the grid when the products could not be loaded.
  QLabel* productErrorText() const { return errorViewText_; }
  QToolButton* syncButton() const { return sync_; }
  QToolButton* billsButton() const { return bills_; }
  BillBanner* billBanner() const { return billBanner_; }
  PageScaffold* scaffold() const { return scaffold_; }
  ProductImageLoader* imageLoader() const { return images_; }
  PosRules::GridMetrics currentMetrics() const { return metrics_; }

 protected:
  void startLoading() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] QCoro::Task<> runVariantDialog(Product product);
  void onProductsChanged();
  // The products of cart rows about to change (or just changed).
  void noteCartRows(int first, int last);
  void onCartChanged();
  void onCategoriesChanged();
  void onKitchenChanged();
  void onBillChanged();
  void onSyncChanged();
  void onSellingChanged();
  void rebuildCards();
  ProductCard* buildCard(const Product& product);
  void updateStock();
  void relayout();
  void applyImage(ProductCard* card);
  void wireFlows();
  int windowWidth() const;

  PosController* controller_;
  CheckoutFlow* checkout_ = nullptr;
  OpenBillFlow* billFlow_ = nullptr;
  ProductImageLoader* images_;
  PageScaffold* scaffold_;
  QToolButton* bills_ = nullptr;
  CountBadge* billCount_ = nullptr;
  QToolButton* sync_ = nullptr;
  QWidget* stockWarning_ = nullptr;
  QWidget* productError_ = nullptr;
  QWidget* blockedBar_ = nullptr;
  QLabel* blockedText_ = nullptr;
  BillBanner* billBanner_ = nullptr;
  QWidget* searchStrip_ = nullptr;
  QLineEdit* search_ = nullptr;
  QWidget* categoryStrip_ = nullptr;
  QWidget* categoryPlaceholder_ = nullptr;
  CategoryTabs* tabs_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QScrollArea* shimmerScroll_ = nullptr;
  ProductGrid* shimmer_ = nullptr;
  QWidget* empty_ = nullptr;
  QWidget* error_ = nullptr;
  QLabel* errorText_ = nullptr;
  QLabel* errorViewText_ = nullptr;
  QScrollArea* gridScroll_ = nullptr;
  ProductGrid* grid_ = nullptr;
  CartBadge* cartBar_ = nullptr;
  QWidget* body_ = nullptr;
  PosRules::GridMetrics metrics_;
  // Products whose tiles show a cart quantity that may be out of date.
  QSet<qint64> cartTouched_;
  bool wasLoading_ = true;
};
