/*
 * Fetches and creates customers through the shared API client. getCustomers builds a query of 50
 * rows per page plus the outlet filter and an optional search, then hands the answer to
 * readCustomers. readCustomers accepts either a bare "data" array or a paginated object that holds
 * the rows under "data.data"; any other shape gives an empty list. createCustomer posts the name
 * and phone, adds email and address only when they are present and non-empty, and reads the
 * created record from "data".
 */
#include "services/sales/customer_service.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"

QCoro::Task<QList<Customer>> CustomerService::getCustomers(std::optional<QString> search) {
  HttpQuery query{{"per_page", "50"}};
  OutletQuery::append(query);
  // A search that is present but empty is left out, so it lists the same rows as no search at all.
  if (search && !search->isEmpty()) query.append({"search", *search});
  qCDebug(lcSales).noquote() << "[CustomerService] getCustomers params:" << ServiceLog::query(query);

  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/customers"), query);
  co_return readCustomers(response);
}

QList<Customer> CustomerService::readCustomers(const HttpResponse& response) {
  if (!response.body) return {};
  JsonRead::requireObject(*response.body, "body");
  auto data = response.body->find("data");
  if (data == response.body->end()) return {};
  if (data->is_array()) return RecordList::fromArray<Customer>(*data, "data");
  // A paginated answer keeps its rows one level down.
  if (data->is_object()) {
    auto inner = data->find("data");
    if (inner != data->end() && inner->is_array()) return RecordList::fromArray<Customer>(*inner, "data.data");
  }
  return {};
}

QCoro::Task<Customer> CustomerService::createCustomer(QString name, QString phone, std::optional<QString> email,
                                                      std::optional<QString> address) {
  Json body = Json::object();
  body["name"] = JsonRead::toStd(name);
  body["phone"] = JsonRead::toStd(phone);
  if (email && !email->isEmpty()) body["email"] = JsonRead::toStd(*email);
  if (address && !address->isEmpty()) body["address"] = JsonRead::toStd(*address);

  const HttpResponse response = co_await ApiService::instance().client()->post(QStringLiteral("/customers"), body);
  const Json* data = nullptr;
  if (response.body && response.body->is_object()) {
    auto it = response.body->find("data");
    // A "data" of null counts as missing, so it is reported as an invalid response rather than
    // read as a customer.
    if (it != response.body->end() && !it->is_null()) data = &*it;
  }
  if (!data)
    throw HttpError::invalidResponse(response.request,
                                     QStringLiteral("Invalid customer creation response: data is null"));
  // Any other "data" that is not an object fails as a wrong type at the path "data".
  if (!data->is_object()) JsonRead::failWith("data", "an object");
  co_return Customer::fromJson(*data);
}
