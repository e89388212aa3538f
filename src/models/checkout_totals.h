#pragma once

#include <QList>

#include "models/cart_item.h"
#include "models/discount_type.h"

// The checkout's amounts, worked out in one place for the cart bar, the cart
// page, the loyalty page and the payment page, so no two of them disagree.
//
// The whole-cart discount is capped (a percentage at 100, an amount at the
// cart total) and rounded to whole rupiah, and the amount to pay is rounded
// once, so the payment page's pre-fill, its change, its pay check and the
// server's grand total are one number: an exact cash payment is never short.
struct CheckoutTotals {
  struct Choices {
    DiscountType discountType = DiscountType::nominal;
    double discountValue = 0.0;
    // Paying an open bill: no whole-cart discount, the bill's total added.
    bool billMode = false;
    double billTotal = 0.0;
    double voucherDiscount = 0.0;
  };

  double cartTotal = 0.0;             // sum of the lines' subtotals
  int itemCount = 0;                  // pieces, not lines
  double globalDiscountAmount = 0.0;  // what "discount_amount" sends
  double grandTotal = 0.0;            // the cart bar's and the cart page's total
  double billTotal = 0.0;             // what the open bill already holds (bill mode)
  double billAwareTotal = 0.0;        // what a voucher is checked against
  double voucherDiscount = 0.0;       // what the voucher takes off the bill-aware total
  double payableTotal = 0.0;          // what the payment page asks for

  static CheckoutTotals of(const QList<CartItem>& cart, const Choices& choices);
  static CheckoutTotals of(double cartTotal, int itemCount, const Choices& choices);

  // The whole-cart discount on `cartTotal`: nothing for a value not above 0
  // (or not a number), a percentage at most 100, an amount at most the total.
  static double wholeCartDiscount(double cartTotal, DiscountType type, double value);
  // Nearest whole rupiah, halves upward.
  static double wholeRupiah(double amount);
};
