#include "services/sales/sale_service.h"

#include <QDebug>

#include <cstdint>
#include <limits>

#include "models/record_list.h"
#include "services/http/accepted_unreadable_error.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"

namespace {

// The record under "data"; `recordsSale` marks the answers to a call that
// has already recorded a sale on the server.
template <typename T>
T readData(const HttpResponse& response, const QString& invalidText, bool recordsSale) {
  const Json* data = nullptr;
  if (response.body && response.body->is_object()) {
    auto it = response.body->find("data");
    if (it != response.body->end() && !it->is_null()) data = &*it;
  }
  if (!recordsSale) {
    if (!data) throw HttpError::invalidResponse(response.request, invalidText);
    if (!data->is_object()) JsonRead::failWith("data", "an object");
    return T::fromJson(*data);
  }
  if (!data) throw AcceptedUnreadableError(response.request, response.status, invalidText);
  try {
    if (!data->is_object()) JsonRead::failWith("data", "an object");
    return T::fromJson(*data);
  } catch (const JsonReadError& e) {
    const QString prefix = invalidText.left(invalidText.indexOf(QLatin1Char(':')));
    throw AcceptedUnreadableError(response.request, response.status,
                                  prefix + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }
}

HttpRequest postRequest(QString path, std::optional<Json> body, const QString& idempotencyKey) {
  HttpRequest request;
  request.method = "POST";
  request.path = std::move(path);
  request.body = std::move(body);
  if (!idempotencyKey.isEmpty()) {
    request.idempotencyKey = idempotencyKey;
    request.setHeader("Idempotency-Key", idempotencyKey.toUtf8());
  }
  return request;
}

const Json* findSalesList(const Json& body) {
  if (body.is_array()) return &body;
  if (!body.is_object()) return nullptr;
  for (const char* key : {"data", "results", "transactions", "items", "sales"}) {
    auto it = body.find(key);
    if (it != body.end() && it->is_array()) return &*it;
  }
  for (auto it = body.begin(); it != body.end(); ++it) {
    if (it->is_array() && !it->empty()) {
      qDebug().noquote() << "[SaleService] Found list at key:" << JsonRead::toQString(it.key());
      return &*it;
    }
  }
  return nullptr;
}

}  // namespace

QCoro::Task<QList<SaleResponse>> SaleService::getSales(QString startDate, QString endDate, int perPage) {
  QCoro::Task<SalesPage> task = getSalesPage(std::move(startDate), std::move(endDate), perPage);
  SalesPage page = co_await std::move(task);
  co_return std::move(page.sales);
}

QCoro::Task<SalesPage> SaleService::getSalesPage(QString startDate, QString endDate, int perPage) {
  HttpQuery query{{"page", "1"}, {"per_page", QString::number(perPage)}, {"sort_by", "created_at"}, {"order", "desc"}};
  OutletQuery::append(query);
  if (!startDate.isEmpty()) query.append({"start_date", startDate});
  if (!endDate.isEmpty()) query.append({"end_date", endDate});
  qDebug().noquote() << "[SaleService] getSales request to: /sales";
  qDebug().noquote() << "[SaleService] params:" << ServiceLog::query(query);

  std::optional<HttpResponse> response;
  try {
    response = co_await ApiService::instance().client()->get(QStringLiteral("/sales"), query);
  } catch (const HttpError& e) {
    qDebug().noquote() << "[SaleService] HttpError:" << ServiceLog::kindName(e.kind());
    qDebug().noquote() << "[SaleService] Status:" << (e.status() ? QString::number(*e.status()) : QStringLiteral("null"));
    qDebug().noquote() << "[SaleService] Response:" << ServiceLog::body(e.response() ? e.response()->body : std::nullopt);
    qDebug().noquote() << "[SaleService] Message:" << e.message();
    throw;
  }
  SalesPage page;
  page.sales = _readSales(*response);
  page.total = _readTotal(*response);
  co_return page;
}

std::optional<qint64> SaleService::_readTotal(const HttpResponse& response) {
  if (!response.body || !response.body->is_object()) return std::nullopt;
  auto meta = response.body->find("meta");
  if (meta == response.body->end() || !meta->is_object()) return std::nullopt;
  auto total = meta->find("total");
  if (total == meta->end()) return std::nullopt;
  if (total->is_number_unsigned()) {
    const auto value = total->get<std::uint64_t>();
    if (value > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(value);
  }
  if (total->is_number_integer() && total->get<std::int64_t>() >= 0) return qint64(total->get<std::int64_t>());
  return std::nullopt;
}

QList<SaleResponse> SaleService::_readSales(const HttpResponse& response) {
  qDebug().noquote() << "[SaleService] Response status:" << response.status;
  if (!response.body) {
    qDebug().noquote() << "[SaleService] Response data is null";
    return {};
  }
  qDebug().noquote() << "[SaleService] Response:" << ServiceLog::body(response.body);
  const Json* list = findSalesList(*response.body);
  QList<SaleResponse> sales = list ? RecordList::fromArray<SaleResponse>(*list, "data") : QList<SaleResponse>{};
  qDebug().noquote() << "[SaleService] Parsed" << sales.size() << "transactions";
  return sales;
}

QCoro::Task<SaleResponse> SaleService::createSale(CreateSaleRequest request, QString idempotencyKey) {
  const HttpResponse response =
      co_await ApiService::instance().client()->send(postRequest(QStringLiteral("/sales"), request.toJson(), idempotencyKey));
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid sale response: data is null"), true);
}

QCoro::Task<SaleResponse> SaleService::getSaleDetail(qint64 saleId) {
  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/sales/%1").arg(saleId));
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid sale detail response: data is null"), false);
}

QCoro::Task<SaleResponse> SaleService::confirmPayment(qint64 saleId, QString paymentReference) {
  Json body = Json::object();
  const QString reference = paymentReference.trimmed();
  if (!reference.isEmpty()) body["payment_reference"] = JsonRead::toStd(reference);
  const HttpResponse response =
      co_await ApiService::instance().client()->post(QStringLiteral("/sales/%1/confirm-payment").arg(saleId), body);
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid payment confirmation response: data is null"), false);
}

QCoro::Task<QList<OpenBill>> SaleService::listOpenBills() {
  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/bills"));
  co_return _readOpenBills(response);
}

QList<OpenBill> SaleService::_readOpenBills(const HttpResponse& response) {
  if (!response.body) return {};
  const Json& body = *response.body;
  if (body.is_array()) return RecordList::fromArray<OpenBill>(body, "data");
  if (body.is_object()) {
    auto it = body.find("data");
    if (it != body.end() && it->is_array()) return RecordList::fromArray<OpenBill>(*it, "data");
  }
  return {};
}

QCoro::Task<OpenBill> SaleService::getOpenBill(qint64 billId) {
  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/bills/%1").arg(billId));
  co_return readData<OpenBill>(response, QStringLiteral("Invalid open bill response: data is null"), false);
}

QCoro::Task<SaleResponse> SaleService::openBill(Json body) {
  const HttpResponse response = co_await ApiService::instance().client()->post(QStringLiteral("/bills"), std::move(body));
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid open bill response: data is null"), false);
}

QCoro::Task<OpenBill> SaleService::addBillItems(qint64 billId, Json body) {
  const HttpResponse response =
      co_await ApiService::instance().client()->post(QStringLiteral("/bills/%1/items").arg(billId), std::move(body));
  co_return readData<OpenBill>(response, QStringLiteral("Invalid add bill items response: data is null"), false);
}

QCoro::Task<SaleResponse> SaleService::settleBill(qint64 billId, Json body, QString idempotencyKey) {
  const HttpResponse response = co_await ApiService::instance().client()->send(
      postRequest(QStringLiteral("/bills/%1/settle").arg(billId), std::move(body), idempotencyKey));
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid settle bill response: data is null"), true);
}

QCoro::Task<> SaleService::voidOpenBill(qint64 billId) {
  co_await ApiService::instance().client()->post(QStringLiteral("/bills/%1/void").arg(billId));
}
