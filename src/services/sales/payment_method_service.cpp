#include "services/sales/payment_method_service.h"

#include <QDebug>

#include "models/record_list.h"
#include "services/api/api_service.h"

QCoro::Task<QList<PaymentMethod>> PaymentMethodService::getActive() {
  try {
    const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/payment-methods"));
    co_return _readActive(response);
  } catch (const std::exception& e) {
    qDebug().noquote() << "[PaymentMethodService] gagal memuat metode bayar:" << e.what();
  }
  co_return {};
}

QList<PaymentMethod> PaymentMethodService::_readActive(const HttpResponse& response) {
  if (!response.body) return {};
  const Json& body = *response.body;
  const Json* list = nullptr;
  if (body.is_object()) {
    for (const char* key : {"data", "items", "results"}) {
      auto it = body.find(key);
      if (it != body.end() && !it->is_null()) {
        list = &*it;
        break;
      }
    }
  } else if (body.is_array()) {
    list = &body;
  }
  if (!list || !list->is_array()) return {};
  QList<PaymentMethod> active;
  for (auto& method : RecordList::fromArray<PaymentMethod>(*list, "data"))
    if (method.isActive) active.append(std::move(method));
  return active;
}
