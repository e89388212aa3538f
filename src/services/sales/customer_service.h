/*
 * Declares two coroutine calls against the API, plus a static reader that turns a customers answer
 * into a list so it can be used without a request.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/customer.h"
#include "services/http/http_types.h"

// Finding and creating customers. Client and reader errors travel.
class CustomerService {
 public:
  QCoro::Task<QList<Customer>> getCustomers(std::optional<QString> search = std::nullopt);
  QCoro::Task<Customer> createCustomer(QString name, QString phone, std::optional<QString> email = std::nullopt,
                                       std::optional<QString> address = std::nullopt);

  static QList<Customer> readCustomers(const HttpResponse& response);
};
