/*
 * Loads the tenant's payment methods and keeps only those marked active. getActive logs any
 * exception and answers an empty list. readActive filters the records that readFound finds under
 * the keys "data", "items" or "results".
 */
#include "services/sales/payment_method_service.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"

QCoro::Task<QList<PaymentMethod>> PaymentMethodService::getActive() {
  try {
    const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/payment-methods"));
    co_return readActive(response);
  } catch (const std::exception& e) {
    qCDebug(lcSales).noquote() << "[PaymentMethodService] gagal memuat metode bayar:" << e.what();
  }
  co_return {};
}

QList<PaymentMethod> PaymentMethodService::readActive(const HttpResponse& response) {
  if (!response.body) return {};
  QList<PaymentMethod> active;
  for (auto& method : RecordList::readFound<PaymentMethod>(*response.body, {"data", "items", "results"}))
    if (method.isActive) active.append(std::move(method));
  return active;
}
