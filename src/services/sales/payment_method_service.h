#pragma once

#include <QCoroTask>
#include <QList>

#include "models/payment_method.h"
#include "services/http/http_types.h"

// The tenant's payment methods. Never fails: the payment page has its own
// offer when the list is empty.
class PaymentMethodService {
 public:
  QCoro::Task<QList<PaymentMethod>> getActive();

  // Throws on a wrong type; getActive turns that into an empty list.
  static QList<PaymentMethod> readActive(const HttpResponse& response);
};
