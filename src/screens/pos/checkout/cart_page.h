#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/checkout_totals.h"
#include "models/discount_type.h"
#include "models/sale_item_response.h"
#include "screens/pos/cashier/cart.h"
#include "base/task_scope.h"
#include "services/sales/payments_in_flight.h"

class CartPanel;
class PageScaffold;
class PosController;

// The cart page: the cashier's cart (quantities, removal, line discounts, by
// line id, and the whole-cart discount), the totals, "Bayar" and, when asked,
// a second action (Open Bill). Its card is as tall as its content and at
// most the page: the lines scroll inside it, the footer stays in view. Its panel follows the cart's model row by row
// and its signals; the page edits the cart only through `edit` (the cashier
// screen's, which asks before an edit would end a payment in doubt). It calls
// no service; every outcome leaves through the callbacks. While the cart is held (a payment, a bill action or an
// outlet switch on its way) every control is disabled.
class CartPage : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    bool showGlobalDiscount = true;
    bool showSecondary = false;
    QString secondaryLabel = QStringLiteral("Open Bill");
    QList<SaleItemResponse> sentItems;
    // Bill mode: "Bayar" stays offered with an empty cart (the bill itself is paid).
    bool payWithoutLines = false;
    // Bill mode: the footer adds the open bill's total to the new lines, and
    // the page follows the bill while it is open (a round, or another till's,
    // read again moves its lines and total).
    bool billMode = false;
  };

  // `controller`: the cashier's cart, the bill in progress, the totals the
  // payment page asks and why the cart is held.
  CartPage(PosController* controller, Params params, QWidget* parent = nullptr);

  static constexpr const char* kBusyText = PaymentsInFlight::kBusyText;
  // The card's widest; narrower pages leave 16 on either side.
  static constexpr int kCardWidth = 860;
  static QString stockErrorText(qint64 onHand);

  [[nodiscard]] QCoro::Task<> handleIncrement(quint64 lineId);
  [[nodiscard]] QCoro::Task<> handleDecrement(quint64 lineId);
  [[nodiscard]] QCoro::Task<> removeItemForTesting(quint64 lineId);
  [[nodiscard]] QCoro::Task<> handleItemDiscountChanged(quint64 lineId, DiscountType type, double value);
  [[nodiscard]] QCoro::Task<> handleGlobalDiscountChanged(DiscountType type, double value);
  void handleCheckout();
  void handleSecondary();
  [[nodiscard]] QCoro::Task<> editItemDiscount(quint64 lineId);
  [[nodiscard]] QCoro::Task<> editGlobalDiscount();

  CheckoutTotals totals() const;
  // The open bill's lines and total changed (a round reached it).
  void setBillLines(QList<SaleItemResponse> sentItems);

  CartPanel* sheet() const { return sheet_; }
  DiscountType globalDiscountType() const { return cart_->discountType(); }
  double globalDiscountValue() const { return cart_->discountValue(); }

 signals:
  // "Bayar", while the cart is not held.
  void checkoutRequested();
  // The second button, while the cart is not held.
  void secondaryRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int availableWidth() const;
  bool refuseWhileHeld();
  [[nodiscard]] QCoro::Task<> apply(std::function<Cart::Edit()> change);

  QPointer<PosController> controller_;
  Cart* cart_;
  Params params_;
  PageScaffold* scaffold_ = nullptr;
  QWidget* card_ = nullptr;
  CartPanel* sheet_ = nullptr;
  TaskScope scope_{QStringLiteral("[CartPage]")};
};
