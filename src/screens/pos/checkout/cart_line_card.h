#pragma once

#include <QtGlobal>

#include "models/cart_item.h"
#include "widgets/rounded_box.h"

class QGridLayout;
class QLabel;
class QPushButton;

// One cart line on the cart page: name, add-ons, unit price with the discount
// badge, the subtotal with the discount chip and the quantity control. It is
// built once per line and follows that line's changes in place (setLine), so
// a tap on one line leaves every other card as it was. Compact (under 560
// wide) puts the subtotal column under the name, at the right of the quantity.
class CartLineCard : public RoundedBox {
  Q_OBJECT

 public:
  CartLineCard(const CartItem& line, bool compact, QWidget* parent = nullptr);

  // A percent discount as the page shows it: the value as entered, rounded
  // to a whole number (150 stays 150 though at most 100 applies).
  static QString percentText(double value);

  quint64 lineId() const { return lineId_; }
  void setLine(const CartItem& line);
  void setCompact(bool compact);
  // Held: the controls that edit are disabled, and look it.
  void setEditable(bool editable);

  QPushButton* minusButton() const { return minus_; }
  QPushButton* plusButton() const { return plus_; }
  QPushButton* discountButton() const { return discount_; }
  QLabel* quantityLabel() const { return count_; }
  QLabel* subtotalLabel() const { return subtotal_; }

 signals:
  void incrementRequested(quint64 lineId);
  // "−", which at quantity 1 removes the line.
  void decrementRequested(quint64 lineId);
  void discountRequested(quint64 lineId);

 private:
  void arrange();
  void showDiscountChip();

  quint64 lineId_ = 0;
  bool compact_ = false;
  bool hasDiscount_ = false;
  QGridLayout* grid_ = nullptr;
  QWidget* info_ = nullptr;
  QWidget* money_ = nullptr;
  QWidget* quantity_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* addons_ = nullptr;
  QLabel* unitPrice_ = nullptr;
  QLabel* badge_ = nullptr;
  QLabel* subtotal_ = nullptr;
  QPushButton* discount_ = nullptr;
  QPushButton* minus_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* plus_ = nullptr;
};
