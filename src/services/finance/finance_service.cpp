/*
 * Sends the cash-book requests and reads their replies through small helpers: readList for list
 * replies, readCreated for write replies, and readSummary with total for the summary. Each request
 * method builds its query or body, takes the client from ApiService, awaits the reply and hands it
 * to a static reader. Because the readers are static, they also work on a reply obtained
 * elsewhere.
 */
#include "services/finance/finance_service.h"

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"
#include "services/http/http_error.h"

namespace {

// "data" of a list reply: absent or null is an empty list, anything but a
// list fails; a body that is no object holds no "data".
template <typename T>
QList<T> readList(const HttpResponse& response) {
  if (!response.body || !response.body->is_object()) return {};
  return RecordList::read<T>(*response.body, "data");
}

// "data" of a write reply, which must be there.
template <typename T>
T readCreated(const HttpResponse& response, const QString& missingText) {
  const Json* data = nullptr;
  if (response.body && response.body->is_object()) {
    auto it = response.body->find("data");
    // A null "data" counts as missing, so it fails below with the invalid-response error rather
    // than with a type error.
    if (it != response.body->end() && !it->is_null()) data = &*it;
  }
  // Missing data throws an invalid-response HttpError carrying the request and the caller's text.
  // Data of the wrong type goes through JsonRead::failWith instead.
  if (!data) throw HttpError::invalidResponse(response.request, missingText);
  if (!data->is_object()) JsonRead::failWith("data", "an object");
  return T::fromJson(*data);
}

double total(const Json& data, const char* key) {
  auto it = data.find(key);
  // An absent or null total reads as 0.0. Anything that is not a number, such as the string
  // "12.5", is reported through failWith.
  if (it == data.end() || it->is_null()) return 0.0;
  if (!it->is_number()) JsonRead::failWith(key, "a number");
  return it->get<double>();
}

void logParams(const char* operation, const HttpQuery& query) {
  qCDebug(lcFinance).noquote() << QStringLiteral("[FinanceService] %1 params: ").arg(QLatin1String(operation)) +
                                      ServiceLog::query(query);
}

}  // namespace

QCoro::Task<QList<FinanceTransaction>> FinanceService::getTransactions(QString type) {
  HttpQuery query{{"page", "1"}, {"per_page", "100"}};
  OutletQuery::append(query);
  // The type is appended unconditionally, so it goes out even when empty.
  query.append({QStringLiteral("type"), type});
  logParams("getTransactions", query);
  // The client pointer is held in a local, which keeps it alive across the await.
  std::shared_ptr<HttpClient> client = ApiService::instance().client();
  QCoro::Task<HttpResponse> request = client->get(QStringLiteral("/finances"), query);
  const HttpResponse response = co_await std::move(request);
  co_return readTransactions(response);
}

QCoro::Task<QList<FinanceTransaction>> FinanceService::getTransactionsByType(QString type) {
  // Forwards to getTransactions unchanged, so both give the same list for the same type.
  QCoro::Task<QList<FinanceTransaction>> forwarded = getTransactions(std::move(type));
  QList<FinanceTransaction> entries = co_await std::move(forwarded);
  co_return entries;
}

QCoro::Task<FinanceSummary> FinanceService::getSummary() {
  HttpQuery query;
  OutletQuery::append(query);
  logParams("getSummary", query);
  std::shared_ptr<HttpClient> client = ApiService::instance().client();
  QCoro::Task<HttpResponse> request = client->get(QStringLiteral("/finances/summary"), query);
  const HttpResponse response = co_await std::move(request);
  co_return readSummary(response);
}

QCoro::Task<FinanceTransaction> FinanceService::addTransaction(FinanceTransaction entry, QString idempotencyKey) {
  HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/finances");
  request.body = entry.toApiJson();
  // With an empty key neither the header nor the request's idempotency field is set.
  if (!idempotencyKey.isEmpty()) {
    request.idempotencyKey = idempotencyKey;
    request.setHeader("Idempotency-Key", idempotencyKey.toUtf8());
  }
  std::shared_ptr<HttpClient> client = ApiService::instance().client();
  QCoro::Task<HttpResponse> sending = client->send(std::move(request));
  const HttpResponse response = co_await std::move(sending);
  co_return readCreated<FinanceTransaction>(response,
                                            QStringLiteral("Invalid finance transaction response: data is null"));
}

QCoro::Task<QList<FinanceCategory>> FinanceService::getCategories(QString type) {
  HttpQuery query{{QStringLiteral("type"), type}};
  OutletQuery::append(query);
  logParams("getCategories", query);
  std::shared_ptr<HttpClient> client = ApiService::instance().client();
  QCoro::Task<HttpResponse> request = client->get(QStringLiteral("/finance-categories"), query);
  const HttpResponse response = co_await std::move(request);
  co_return readCategories(response);
}

QCoro::Task<FinanceCategory> FinanceService::createCategory(QString name, QString type) {
  Json body = Json::object();
  // Name and type are trimmed before sending, so " Rent " goes out as "Rent".
  body["name"] = JsonRead::toStd(name.trimmed());
  body["type"] = JsonRead::toStd(type.trimmed());
  std::shared_ptr<HttpClient> client = ApiService::instance().client();
  QCoro::Task<HttpResponse> request = client->post(QStringLiteral("/finance-categories"), std::move(body));
  const HttpResponse response = co_await std::move(request);
  co_return readCreated<FinanceCategory>(response, QStringLiteral("Invalid finance category response: data is null"));
}

QList<FinanceTransaction> FinanceService::readTransactions(const HttpResponse& response) {
  return readList<FinanceTransaction>(response);
}

QList<FinanceCategory> FinanceService::readCategories(const HttpResponse& response) {
  return readList<FinanceCategory>(response);
}

FinanceSummary FinanceService::readSummary(const HttpResponse& response) {
  // No body gives a zero summary, while a body that is not an object is rejected by requireObject.
  if (!response.body) return {};
  JsonRead::requireObject(*response.body, "summary reply");
  auto it = response.body->find("data");
  // An absent or null "data" also gives the zero summary, while a "data" that is not an object is
  // rejected.
  if (it == response.body->end() || it->is_null()) return {};
  JsonRead::requireObject(*it, "data");
  return FinanceSummary{total(*it, "total_income"), total(*it, "total_expense")};
}
