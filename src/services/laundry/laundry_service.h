#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/laundry/laundry_order.h"
#include "models/laundry/laundry_order_page.h"
#include "models/laundry/laundry_report.h"
#include "models/laundry/service_option.h"
#include "services/http/http_types.h"

// Every laundry request. No state: each laundry screen makes its own. No
// laundry request sends the current outlet.
class LaundryService {
 public:
  // The service catalogue. Never fails: the new-order form falls back to
  // manual items, so a failure is only logged.
  QCoro::Task<QList<ServiceOption>> getServices();
  QCoro::Task<LaundryOrderPage> getOrders(std::optional<QString> search, QString status);
  // The writing requests send "Idempotency-Key" when one is given, so a
  // resent request is not taken as a second order or payment.
  QCoro::Task<LaundryOrder> createOrder(Json payload, QString idempotencyKey = {});
  QCoro::Task<LaundryOrder> updateStatus(qint64 orderId, QString status, QString idempotencyKey = {});
  QCoro::Task<LaundryOrder> pay(qint64 orderId, QString method, QString idempotencyKey = {});
  // Both dates in the form "2026-12-01".
  QCoro::Task<LaundryReport> report(QString startDate, QString endDate);

  static HttpQuery ordersQuery(const std::optional<QString>& search, const QString& status);
  static QList<ServiceOption> readServices(const HttpResponse& response);
  static LaundryOrderPage readOrders(const HttpResponse& response);
  // The record under "data"; anything but an object there fails with a
  // bad-response error.
  static Json unwrap(const HttpResponse& response);

  static constexpr const char* kTag = "[LaundryService]";
};
