#pragma once

#include <QString>

#include <optional>

#include "models/applied_voucher.h"
#include "models/customer.h"
#include "models/discount_type.h"

// What the cashier chose for the sale besides its lines. Lives with the cart
// and is cleared with it; a new or skipped customer drops the loyalty type and
// the voucher chosen for the previous one.
struct CheckoutChoices {
  std::optional<Customer> customer;
  std::optional<QString> loyaltyType;  // "point" or "stamp"
  std::optional<AppliedVoucher> voucher;
  DiscountType discountType = DiscountType::nominal;
  double discountValue = 0.0;

  // The customer step's answer: a different customer (or none) starts the
  // loyalty choices afresh.
  void setCustomer(std::optional<Customer> next) {
    const bool same = customer && next && customer->id == next->id;
    if (!same) {
      loyaltyType.reset();
      voucher.reset();
    }
    customer = std::move(next);
  }
  void clear() { *this = CheckoutChoices{}; }
};
