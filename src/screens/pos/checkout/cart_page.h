#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/cart_item.h"
#include "models/checkout_totals.h"
#include "models/discount_type.h"
#include "models/sale_item_response.h"
#include "screens/pos/cart.h"
#include "services/sales/payments_in_flight.h"

class CartPanel;
class OpenBillSession;
class PageScaffold;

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
    Cart* cart = nullptr;
    // Makes one edit of the cart; the page follows the outcome.
    std::function<QCoro::Task<Cart::Edit>(std::function<Cart::Edit()>)> edit;
    bool showGlobalDiscount = true;
    std::function<void()> onCheckout;
    std::function<void()> onSecondaryAction;
    bool showSecondary = false;
    QString secondaryLabel = QStringLiteral("Open Bill");
    QList<SaleItemResponse> sentItems;
    // Bill mode: the bill in progress, followed while the page is open (a
    // round, or another till's, read again moves its lines and total).
    const OpenBillSession* bill = nullptr;
    // Bill mode: "Bayar" stays offered with an empty cart (the bill itself is paid).
    bool payWithoutLines = false;
    // Bill mode: the footer adds the open bill's total to the new lines.
    bool billMode = false;
    // The cashier's totals, the ones the payment page asks (the bill in
    // progress included); without them, the cart's own outside bill mode.
    std::function<CheckoutTotals()> totals;
    // Why the cart is held, said when a held control is tapped anyway.
    std::function<QString()> heldText;
  };

  explicit CartPage(Params params, QWidget* parent = nullptr);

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
  DiscountType globalDiscountType() const { return params_.cart->discountType(); }
  double globalDiscountValue() const { return params_.cart->discountValue(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int availableWidth() const;
  bool refuseWhileHeld();
  [[nodiscard]] QCoro::Task<> apply(std::function<Cart::Edit()> change);

  Params params_;
  PageScaffold* scaffold_ = nullptr;
  QWidget* card_ = nullptr;
  CartPanel* sheet_ = nullptr;
  TaskScope scope_{QStringLiteral("[CartPage]")};
};
