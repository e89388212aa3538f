#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "models/cart_item.h"
#include "models/checkout_totals.h"
#include "models/discount_type.h"
#include "models/sale_item_response.h"

class QPushButton;

// Draws the cart page's content from values: the header, the lines already on
// an open bill, the cart lines with their quantity and discount controls, and
// the footer with the totals, the whole-cart discount row and the buttons.
// It holds no state; every tap goes to a handler of the page.
class CartBottomSheet : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    const QList<CartItem>* cartItems = nullptr;
    CheckoutTotals totals;
    bool showGlobalDiscount = true;
    DiscountType globalDiscountType = DiscountType::nominal;
    double globalDiscountValue = 0.0;
    bool showSecondary = false;
    QString secondaryLabel;
    QList<SaleItemResponse> sentItems;
    // An open bill can be paid with no new line: with sent lines and an empty
    // cart the footer keeps "Bayar" for the bill's total.
    bool payWithoutLines = false;
    std::function<void(quint64)> onIncrement;
    std::function<void(quint64)> onDecrement;
    std::function<void(quint64)> onItemDiscount;  // opens the line's discount dialog
    std::function<void()> onGlobalDiscount;       // opens the whole-cart discount dialog
    std::function<void()> onCheckout;
    std::function<void()> onSecondaryAction;
  };

  explicit CartBottomSheet(Params params, int availableWidth, QWidget* parent = nullptr);

  QPushButton* checkoutButton() const { return _checkout; }
  QPushButton* secondaryButton() const { return _secondary; }
  QPushButton* globalDiscountRow() const { return _globalRow; }

 private:
  QWidget* _lineCard(const CartItem& line, bool compact);
  QWidget* _sentSection();

  Params _params;
  QPushButton* _checkout = nullptr;
  QPushButton* _secondary = nullptr;
  QPushButton* _globalRow = nullptr;
};
