#pragma once

#include <QString>

#include <optional>

// What the payment page answers when the cashier confirms: the method's code,
// the amount paid (the cash received, or the total for any other method) and
// the order name when the page asked for one (possibly empty).
struct PaymentResult {
  QString paymentMethod;
  double amountPaid = 0.0;
  std::optional<QString> orderName;
};
