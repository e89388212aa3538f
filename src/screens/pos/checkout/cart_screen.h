#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/checkout_totals.h"
#include "models/discount_type.h"
#include "models/sale_item_response.h"
#include "screens/pos/cart_edits.h"
#include "services/app/task_scope.h"

class CartBottomSheet;
class PageScaffold;

// The cart page: edits the cashier's cart in place (quantities, removal, line
// discounts, by line id), keeps the whole-cart discount, shows the totals and
// offers "Bayar" and, when asked, a second action (Open Bill). It calls no
// service; every outcome leaves through the callbacks. While a sale is being
// sent (`isBusy`) every action is refused.
class CartScreen : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    QList<CartItem>* cartItems = nullptr;
    bool enforceStock = false;
    CartEdits::StockLookup getStockQty;
    DiscountType globalDiscountType = DiscountType::nominal;
    double globalDiscountValue = 0.0;
    std::function<void(DiscountType, double)> onGlobalDiscountChanged;
    bool showGlobalDiscount = true;
    std::function<void(quint64, DiscountType, double)> onItemDiscountChanged;
    std::function<void()> onCheckout;
    std::function<void()> onCartChanged;
    std::function<void()> onSecondaryAction;
    bool showSecondary = false;
    QString secondaryLabel = QStringLiteral("Open Bill");
    QList<SaleItemResponse> sentItems;
    // Bill mode: "Bayar" stays offered with an empty cart (the bill itself is paid).
    bool payWithoutLines = false;
    // The open bill's total (bill mode), for the totals.
    bool billMode = false;
    double billTotal = 0.0;
    std::function<bool()> isBusy;
  };

  explicit CartScreen(Params params, QWidget* parent = nullptr);

  static constexpr const char* kBusyText = "Pembayaran sedang diproses";
  static QString stockErrorText(qint64 onHand);

  void _handleIncrement(quint64 lineId);
  void _handleDecrement(quint64 lineId);
  void _removeItem(quint64 lineId);
  void _handleItemDiscountChanged(quint64 lineId, DiscountType type, double value);
  void _handleGlobalDiscountChanged(DiscountType type, double value);
  void _handleCheckout();
  void _handleSecondary();
  [[nodiscard]] QCoro::Task<> _editItemDiscount(quint64 lineId);
  QCoro::Task<> _editGlobalDiscount();

  CheckoutTotals totals() const;
  // Redraws from the cart (after the cashier screen changed it).
  void refresh();
  // The open bill's lines and total changed (a round reached it).
  void setBillLines(QList<SaleItemResponse> sentItems, double billTotal);

  CartBottomSheet* sheet() const { return _sheet; }
  DiscountType globalDiscountType() const { return _globalDiscountType; }
  double globalDiscountValue() const { return _globalDiscountValue; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool _refuseWhileBusy();
  void _changed();

  Params _params;
  DiscountType _globalDiscountType;
  double _globalDiscountValue;
  PageScaffold* _scaffold = nullptr;
  QWidget* _card = nullptr;
  CartBottomSheet* _sheet = nullptr;
  int _builtForWidth = -1;
  TaskScope _scope{QStringLiteral("[CartScreen]")};
};
