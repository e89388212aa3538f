#pragma once

#include <QCoroTask>
#include <QList>

#include "models/payment_method.h"

// The tenant's payment methods. Never fails: the payment page has its own
// offer when the list is empty.
class PaymentMethodService {
 public:
  QCoro::Task<QList<PaymentMethod>> getActive();
};
