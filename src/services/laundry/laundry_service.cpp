/*
 * Each laundry call goes through the shared API client: it builds a query or an idempotent POST,
 * awaits the response and turns the JSON under "data" into records. The readers are static and
 * need only the response, so they can be used without sending anything. getServices catches every
 * failure and returns an empty list. Every other call lets the client's exceptions pass, and the
 * calls read through unwrap also throw when "data" is not an object.
 */
#include "services/laundry/laundry_service.h"

#include <algorithm>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"
#include "services/http/idempotent_post.h"
#include "services/http/error_text.h"

QCoro::Task<QList<ServiceOption>> LaundryService::getServices() {
  try {
    // One request for the first 100 active services; nothing here asks for further pages.
    const HttpQuery query{{"per_page", "100"}, {"is_active", "true"}};
    QCoro::Task<HttpResponse> sent = ApiService::instance().client()->get(QStringLiteral("/services"), query);
    const HttpResponse response = co_await std::move(sent);
    co_return readServices(response);
  } catch (const std::exception& e) {
    // The error text is cut to 300 characters before it is logged.
    qCDebug(lcLaundry).noquote() << QString::fromLatin1(kTag) +
                                        QStringLiteral(" getServices failed (fallback to manual): ") +
                                        errorText(e).left(300);
  }
  co_return {};
}

QList<ServiceOption> LaundryService::readServices(const HttpResponse& response) {
  // A missing body, or one of the wrong shape, gives an empty list instead of an error.
  if (!response.body || !response.body->is_object()) return {};
  auto data = response.body->find("data");
  if (data == response.body->end() || !data->is_array()) return {};
  return RecordList::fromArray<ServiceOption>(*data, "data");
}

HttpQuery LaundryService::ordersQuery(const std::optional<QString>& search, const QString& status) {
  // Always page 1 of 50. An empty status or search is left out, so status "done" with search ""
  // gives page=1&per_page=50&status=done.
  HttpQuery query{{"page", "1"}, {"per_page", "50"}};
  if (!status.isEmpty()) query.append({"status", status});
  if (search && !search->isEmpty()) query.append({"search", *search});
  return query;
}

QCoro::Task<LaundryOrderPage> LaundryService::getOrders(std::optional<QString> search, QString status) {
  const HttpQuery query = ordersQuery(search, status);
  QCoro::Task<HttpResponse> sent = ApiService::instance().client()->get(QStringLiteral("/laundry/orders"), query);
  const HttpResponse response = co_await std::move(sent);
  co_return readOrders(response);
}

LaundryOrderPage LaundryService::readOrders(const HttpResponse& response) {
  LaundryOrderPage page;
  if (!response.body || !response.body->is_object()) return page;
  auto data = response.body->find("data");
  if (data == response.body->end() || !data->is_object()) return page;
  auto items = data->find("items");
  // A missing or non-array "items" leaves the page with no items but does not fail the read.
  if (items != data->end() && items->is_array()) page.items = RecordList::fromArray<LaundryOrder>(*items, "data.items");
  try {
    // A count below 0 means no orders.
    page.total = std::max<qint64>(0, JsonRead::whole(*data, "total"));
  } catch (const JsonReadError& e) {
    // A bad "total" is not ignored: the read error leaves this function through e.within("data").
    throw e.within("data");
  }
  return page;
}

Json LaundryService::unwrap(const HttpResponse& response) {
  if (response.body && response.body->is_object()) {
    auto data = response.body->find("data");
    if (data != response.body->end() && data->is_object()) return *data;
  }
  // The error is built from the request the response answered.
  throw HttpError::invalidResponse(response.request, QStringLiteral("Invalid laundry response: data is null"));
}

QCoro::Task<LaundryOrder> LaundryService::createOrder(Json payload, QString idempotencyKey) {
  // The payload goes out unchanged as the POST body.
  QCoro::Task<HttpResponse> sent = ApiService::instance().client()->send(
      IdempotentPost::request(QStringLiteral("/laundry/orders"), std::move(payload), idempotencyKey));
  const HttpResponse response = co_await std::move(sent);
  co_return LaundryOrder::fromJson(unwrap(response));
}

QCoro::Task<LaundryOrder> LaundryService::updateStatus(qint64 orderId, QString status, QString idempotencyKey) {
  Json body = Json::object();
  body["status"] = JsonRead::toStd(status);
  QCoro::Task<HttpResponse> sent = ApiService::instance().client()->send(IdempotentPost::request(
      QStringLiteral("/laundry/orders/%1/status").arg(orderId), std::move(body), idempotencyKey));
  const HttpResponse response = co_await std::move(sent);
  co_return LaundryOrder::fromJson(unwrap(response));
}

QCoro::Task<LaundryOrder> LaundryService::pay(qint64 orderId, QString method, QString idempotencyKey) {
  Json body = Json::object();
  body["method"] = JsonRead::toStd(method);
  // The client never states an amount: 0 asks the server for the full total.
  body["amount"] = 0.0;
  QCoro::Task<HttpResponse> sent = ApiService::instance().client()->send(
      IdempotentPost::request(QStringLiteral("/laundry/orders/%1/pay").arg(orderId), std::move(body), idempotencyKey));
  const HttpResponse response = co_await std::move(sent);
  co_return LaundryOrder::fromJson(unwrap(response));
}

QCoro::Task<LaundryReport> LaundryService::report(QString startDate, QString endDate) {
  // Both dates are sent as given, with no check here.
  const HttpQuery query{{"start_date", startDate}, {"end_date", endDate}};
  QCoro::Task<HttpResponse> sent = ApiService::instance().client()->get(QStringLiteral("/laundry/report"), query);
  const HttpResponse response = co_await std::move(sent);
  co_return LaundryReport::fromJson(unwrap(response));
}
