/*
 * Derives every checkout amount from the cart lines' subtotals and the cashier's choices, in
 * order: the whole-cart discount, the bill total, the voucher, and finally the rounded amount to
 * pay.
 */
#include "models/checkout_totals.h"

#include <algorithm>
#include <cmath>

double CheckoutTotals::wholeRupiah(double amount) {
  if (!std::isfinite(amount)) return 0.0;
  // Adding 0.5 and flooring rounds halves up, so 1250.5 gives 1251 and −0.5 gives 0. Infinities
  // and NaN give 0.
  return std::floor(amount + 0.5);
}

double CheckoutTotals::wholeCartDiscount(double cartTotal, DiscountType type, double value) {
  // Written so that a NaN value counts as no discount.
  if (!(value > 0.0) || !(cartTotal > 0.0)) return 0.0;
  const double raw = type == DiscountType::percent ? cartTotal * std::min(value, 100.0) / 100.0 : value;
  // The raw amount is rounded before the cap. For example, 10% of 12345 is 1234.5, which becomes
  // 1235; a nominal 20000 on a 15000 cart gives 15000.
  return std::min(wholeRupiah(raw), cartTotal);
}

CheckoutTotals CheckoutTotals::of(const QList<CartItem>& cart, const Choices& choices) {
  double total = 0.0;
  int pieces = 0;
  for (const auto& line : cart) {
    total += line.subtotal();
    pieces += line.quantity;
  }
  return of(total, pieces, choices);
}

CheckoutTotals CheckoutTotals::of(double cartTotal, int itemCount, const Choices& choices) {
  CheckoutTotals t;
  t.cartTotal = cartTotal;
  t.itemCount = itemCount;
  // In bill mode no whole-cart discount applies, and the open bill's total is added below instead.
  t.globalDiscountAmount = choices.billMode ? 0.0
                                            : wholeCartDiscount(cartTotal, choices.discountType, choices.discountValue);
  const double afterDiscount = std::max(0.0, cartTotal - t.globalDiscountAmount);
  t.grandTotal = afterDiscount;
  t.billTotal = choices.billMode ? choices.billTotal : 0.0;
  t.billAwareTotal = t.billTotal + afterDiscount;
  // Written so that a NaN discount counts as none.
  const double voucher = choices.voucherDiscount > 0.0 ? choices.voucherDiscount : 0.0;
  // The voucher takes at most the bill-aware total. For example, a 50000 cart with 10% off (5000)
  // plus a 20000 bill gives 65000, so a 70000 voucher takes 65000 and leaves 0 to pay.
  t.voucherDiscount = std::min(voucher, std::max(0.0, t.billAwareTotal));
  t.payableTotal = wholeRupiah(std::max(0.0, t.billAwareTotal - t.voucherDiscount));
  return t;
}
