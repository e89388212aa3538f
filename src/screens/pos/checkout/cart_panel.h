#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "models/checkout_totals.h"
#include "models/sale_item_response.h"

class Cart;
class CartLineCard;
class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The cart page's content: the header, the lines already on an open bill,
// one card per cart line and the footer with the totals, the whole-cart
// discount row and the buttons. It follows the cart's model: an inserted,
// removed or changed row adds, drops or updates that row's card only, a reset
// builds the cards afresh, and the totals, the choices and the held state
// update the header and footer in place. It edits nothing; every tap goes to
// a handler of the page.
class CartPanel : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    const Cart* cart = nullptr;
    // The totals shown (the page knows the bill in progress).
    std::function<CheckoutTotals()> totals;
    bool showGlobalDiscount = true;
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

  explicit CartPanel(Params params, int availableWidth, QWidget* parent = nullptr);

  // How much of its side padding a footer button may give up before the
  // two stand one above the other.
  static constexpr int kButtonPaddingGive = 12;

  // Cards change between compact and wide at 560.
  void setAvailableWidth(int availableWidth);
  // The open bill's lines changed (a round reached it).
  void setSentItems(QList<SaleItemResponse> sentItems);

  // The cards in cart order.
  const QList<CartLineCard*>& lineCards() const { return _cards; }
  CartLineCard* cardFor(quint64 lineId) const;
  // "Bayar": hidden while there is nothing to pay.
  QPushButton* checkoutButton() const { return _checkout; }
  // Hidden unless asked for and there are lines.
  QPushButton* secondaryButton() const { return _secondary; }
  // Hidden in bill mode and while the cart is empty.
  QPushButton* globalDiscountRow() const { return _globalRow; }

 private:
  CartLineCard* newCard(int row);
  void insertCards(int first, int last);
  void removeCards(int first, int last);
  void updateCards(int first, int last);
  void rebuildCards();
  void dropCard(CartLineCard* card);
  // Everything outside the cards: which sections show, the texts of the
  // header and footer, and the held state of the buttons.
  void updateSummary();
  void updateGlobalRow(const CheckoutTotals& totals);
  void arrangeButtons();
  bool editable() const;

  Params _params;
  int _availableWidth = 0;
  bool _compact = false;
  QLabel* _count = nullptr;
  QLabel* _headerTotal = nullptr;
  QWidget* _empty = nullptr;
  QWidget* _sent = nullptr;
  QVBoxLayout* _sentRows = nullptr;
  QWidget* _newHeading = nullptr;
  QWidget* _newHint = nullptr;
  QWidget* _lines = nullptr;
  QVBoxLayout* _linesLayout = nullptr;
  QList<CartLineCard*> _cards;
  QWidget* _footer = nullptr;
  QWidget* _subtotalRow = nullptr;
  QLabel* _subtotal = nullptr;
  QPushButton* _globalRow = nullptr;
  QLabel* _globalText = nullptr;
  QLabel* _globalIcon = nullptr;
  QLabel* _globalAmount = nullptr;
  // What the row was last drawn in.
  QColor _globalInk;
  bool _globalSet = false;
  QWidget* _totalRow = nullptr;
  QLabel* _grand = nullptr;
  QBoxLayout* _buttons = nullptr;
  QPushButton* _checkout = nullptr;
  QPushButton* _secondary = nullptr;
};
