/*
 * Sends sales and open-bill requests through the shared API client and turns the replies into
 * models. Every record reply goes through `readData`, which finds the object under "data" and
 * chooses the error by whether the call has already recorded a sale on the server: for
 * `createSale` and `settleBill` any unreadable success becomes an AcceptedUnreadableError, so the
 * caller knows the sale stands. Keyed posts are built by IdempotentPost, so a resend under the
 * same key reaches the server as the same request. `readBillState` is the one call that never
 * throws: a failed read gives an empty state.
 */
#include "services/sales/sale_service.h"

#include <QDebug>

#include <cstdint>
#include <limits>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/http/accepted_unreadable_error.h"
#include "services/http/idempotent_post.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"
#include "services/http/http_error_kind.h"

namespace {

// The record under "data"; `recordsSale` marks the answers to a call that
// has already recorded a sale on the server.
template <typename T>
T readData(const HttpResponse& response, const QString& invalidText, bool recordsSale) {
  // `data` stays null when the body is absent, is not an object, lacks "data" or holds a JSON
  // null; all of these count as a missing record.
  const Json* data = nullptr;
  if (response.body && response.body->is_object()) {
    auto it = response.body->find("data");
    if (it != response.body->end() && !it->is_null()) data = &*it;
  }
  // For reads and calls that record no sale, a missing record is a bad response, and a record that
  // is not an object or will not parse throws its JsonReadError straight to the caller.
  if (!recordsSale) {
    if (!data) throw HttpError::invalidResponse(response.request, invalidText);
    if (!data->is_object()) JsonRead::failWith("data", "an object");
    return T::fromJson(*data);
  }
  // From here on the server has accepted a sale, so every way the answer can fail to read, missing
  // or malformed, is raised as AcceptedUnreadableError carrying the request and the status.
  if (!data) throw AcceptedUnreadableError(response.request, response.status, invalidText);
  try {
    if (!data->is_object()) JsonRead::failWith("data", "an object");
    return T::fromJson(*data);
  } catch (const JsonReadError& e) {
    // Keeps the text before the first colon and adds the parse error, e.g. "Invalid sale response:
    // data is null" becomes "Invalid sale response: " followed by the error's text; with no colon,
    // `left(-1)` keeps the whole text.
    const QString prefix = invalidText.left(invalidText.indexOf(QLatin1Char(':')));
    throw AcceptedUnreadableError(response.request, response.status,
                                  prefix + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace

QCoro::Task<QList<SaleResponse>> SaleService::getSales(QString startDate, QString endDate, int perPage) {
  QCoro::Task<SalesPage> task = getSalesPage(std::move(startDate), std::move(endDate), perPage);
  SalesPage page = co_await std::move(task);
  co_return std::move(page.sales);
}

QCoro::Task<SalesPage> SaleService::getSalesPage(QString startDate, QString endDate, int perPage) {
  // Always the first page, newest first, so when the server counts more sales than arrive, the
  // ones that arrive are the newest; empty dates are left out of the query.
  HttpQuery query{{"page", "1"}, {"per_page", QString::number(perPage)}, {"sort_by", "created_at"}, {"order", "desc"}};
  OutletQuery::append(query);
  if (!startDate.isEmpty()) query.append({"start_date", startDate});
  if (!endDate.isEmpty()) query.append({"end_date", endDate});
  qCDebug(lcSales).noquote() << "[SaleService] getSales request to: /sales";
  qCDebug(lcSales).noquote() << "[SaleService] params:" << ServiceLog::query(query);

  std::optional<HttpResponse> response;
  try {
    response = co_await ApiService::instance().client()->get(QStringLiteral("/sales"), query);
  } catch (const HttpError& e) {
    qCDebug(lcSales).noquote() << "[SaleService] HttpError:" << httpErrorKindName(e.kind());
    qCDebug(lcSales).noquote() << "[SaleService] Status:"
                               << (e.status() ? QString::number(*e.status()) : QStringLiteral("null"));
    qCDebug(lcSales).noquote() << "[SaleService] Response:"
                               << ServiceLog::body(e.response() ? e.response()->body : std::nullopt);
    qCDebug(lcSales).noquote() << "[SaleService] Message:" << e.message();
    throw;
  }
  SalesPage page;
  page.sales = readSales(*response);
  page.total = readTotal(*response);
  co_return page;
}

// Examples: 42 gives 42; -1 gives none; an unsigned 2^63 gives none because it exceeds the largest
// qint64; 3.5 or "42" gives none.
std::optional<qint64> SaleService::readTotal(const HttpResponse& response) {
  if (!response.body || !response.body->is_object()) return std::nullopt;
  auto meta = response.body->find("meta");
  if (meta == response.body->end() || !meta->is_object()) return std::nullopt;
  auto total = meta->find("total");
  if (total == meta->end()) return std::nullopt;
  // A non-negative whole number may be held as unsigned, so it is bounded against the qint64
  // maximum before the cast.
  if (total->is_number_unsigned()) {
    const auto value = total->get<std::uint64_t>();
    if (value > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(value);
  }
  // A signed value is accepted only at zero or above; a real or a text fails both tests and falls
  // through to none.
  if (total->is_number_integer() && total->get<std::int64_t>() >= 0) return qint64(total->get<std::int64_t>());
  return std::nullopt;
}

QList<SaleResponse> SaleService::readSales(const HttpResponse& response) {
  qCDebug(lcSales).noquote() << "[SaleService] Response status:" << response.status;
  // A reply without a body is an empty list, not an error.
  if (!response.body) {
    qCDebug(lcSales).noquote() << "[SaleService] Response data is null";
    return {};
  }
  qCDebug(lcSales).noquote() << "[SaleService] Response:" << ServiceLog::body(response.body, response.bodyBytes);
  // The keys are tried in this order, so the list is found whichever envelope the server wraps it
  // in.
  const QList<SaleResponse> sales = RecordList::readFound<SaleResponse>(
      *response.body, {"data", "results", "transactions", "items", "sales"}, RecordList::ListSearch::FirstListThenAny);
  qCDebug(lcSales).noquote() << "[SaleService] Parsed" << sales.size() << "transactions";
  return sales;
}

QCoro::Task<SaleResponse> SaleService::createSale(CreateSaleRequest request, QString idempotencyKey,
                                                  std::function<void()> onSent) {
  // `onSent` travels inside the request, so it runs once the sale has left, before its answer is
  // read.
  QCoro::Task<HttpResponse> sending = ApiService::instance().client()->send(
      IdempotentPost::request(QStringLiteral("/sales"), request.toJson(), idempotencyKey, std::move(onSent)));
  const HttpResponse response = co_await std::move(sending);
  // `true`: this call records a sale, so an unreadable success must not look like a failed one.
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid sale response: data is null"), true);
}

QCoro::Task<SaleResponse> SaleService::getSaleDetail(qint64 saleId) {
  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/sales/%1").arg(saleId));
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid sale detail response: data is null"), false);
}

QCoro::Task<SaleResponse> SaleService::confirmPayment(qint64 saleId, QString paymentReference) {
  Json body = Json::object();
  const QString reference = paymentReference.trimmed();
  // The reference is trimmed; a blank one sends an empty object with no "payment_reference".
  if (!reference.isEmpty()) body["payment_reference"] = JsonRead::toStd(reference);
  const HttpResponse response =
      co_await ApiService::instance().client()->post(QStringLiteral("/sales/%1/confirm-payment").arg(saleId), body);
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid payment confirmation response: data is null"),
                                   false);
}

QCoro::Task<QList<OpenBill>> SaleService::listOpenBills() {
  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/bills"));
  co_return readOpenBills(response);
}

QList<OpenBill> SaleService::readOpenBills(const HttpResponse& response) {
  if (!response.body) return {};
  // Only the "data" key is searched for the list of bills.
  return RecordList::readFound<OpenBill>(*response.body, {"data"});
}

QCoro::Task<OpenBill> SaleService::getOpenBill(qint64 billId) {
  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/bills/%1").arg(billId));
  co_return readData<OpenBill>(response, QStringLiteral("Invalid open bill response: data is null"), false);
}

QCoro::Task<SaleResponse> SaleService::openBill(OpenBillRequest request, QString idempotencyKey) {
  const HttpResponse response = co_await ApiService::instance().client()->send(
      IdempotentPost::request(QStringLiteral("/bills"), request.toJson(), idempotencyKey));
  // A bill save records no sale, so an unreadable answer here is a plain error.
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid open bill response: data is null"), false);
}

QCoro::Task<OpenBill> SaleService::addBillItems(qint64 billId, AddBillItemsRequest request, QString idempotencyKey) {
  QCoro::Task<HttpResponse> sent = ApiService::instance().client()->send(
      IdempotentPost::request(QStringLiteral("/bills/%1/items").arg(billId), request.toJson(), idempotencyKey));
  const HttpResponse response = co_await std::move(sent);
  co_return readData<OpenBill>(response, QStringLiteral("Invalid add bill items response: data is null"), false);
}

QCoro::Task<SaleService::BillState> SaleService::readBillState(qint64 billId) {
  // Any failure below (network, missing or malformed record) is caught, leaving this state with no
  // bill and an empty status.
  BillState state;
  try {
    QCoro::Task<HttpResponse> reread = ApiService::instance().client()->get(QStringLiteral("/bills/%1").arg(billId));
    const HttpResponse current = co_await std::move(reread);
    const OpenBill bill = readData<OpenBill>(current, QStringLiteral("Invalid open bill response: data is null"), false);
    // `readData` has already returned, so the body is an object whose "data" is an object.
    const Json& data = current.body->at("data");
    const auto status = data.find("status");
    // The status is kept only when it is a string, cut to 40 characters; any other type leaves it
    // empty.
    if (status != data.end() && status->is_string())
      state.status = JsonRead::toQString(status->get<std::string>()).left(40);
    // Only an open bill is one to go on with (no status: the server keeps none).
    if (state.status.isEmpty() || state.status == QLatin1String("open")) state.bill = bill;
  } catch (const std::exception& e) {
    // Only logged, with the error text cut to 200 characters; the caller gets the empty state.
    qCDebug(lcSales).noquote() << "[SaleService] Reading the bill again failed:" << QString::fromUtf8(e.what()).left(200);
  }
  co_return state;
}

QCoro::Task<SaleResponse> SaleService::settleBill(qint64 billId, SettleBillRequest request, QString idempotencyKey) {
  const HttpResponse response = co_await ApiService::instance().client()->send(
      IdempotentPost::request(QStringLiteral("/bills/%1/settle").arg(billId), request.toJson(), idempotencyKey));
  // `true`: settling a bill records a sale, the same as `createSale`.
  co_return readData<SaleResponse>(response, QStringLiteral("Invalid settle bill response: data is null"), true);
}

QCoro::Task<> SaleService::voidOpenBill(qint64 billId) {
  // Posts with no body and no key; the answer's content is ignored and any error reaches the
  // caller.
  co_await ApiService::instance().client()->post(QStringLiteral("/bills/%1/void").arg(billId));
}
