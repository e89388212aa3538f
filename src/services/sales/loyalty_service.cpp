/*
 * Talks to the loyalty endpoints, and every request carries the outlet filter. Settings and the
 * pending-claim count catch any exception, log it, and answer none or 0. Voucher checks,
 * redemption lists and claim confirmation let errors travel. Each answer is parsed by a static
 * reader that can run without a request. readPendingCount prefers "meta.total" and falls back to
 * the length of the "data" array.
 */
#include "services/sales/loyalty_service.h"

#include <QDebug>

#include <algorithm>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"
#include "services/http/http_error.h"

QCoro::Task<std::optional<QList<LoyaltySettings>>> LoyaltyService::getLoyaltySettings() {
  HttpQuery query;
  OutletQuery::append(query);
  qCDebug(lcSales).noquote() << "[LoyaltyService] getLoyaltySettings params:" << ServiceLog::query(query);
  try {
    const HttpResponse response =
        co_await ApiService::instance().client()->get(QStringLiteral("/loyalty/settings"), query);
    co_return readSettings(response);
  } catch (const std::exception& e) {
    qCDebug(lcSales).noquote() << "[LoyaltyService] Error fetching settings:" << QString::fromUtf8(e.what()).left(200);
  }
  // Reached only after a caught failure; a read that succeeds returns a list, possibly empty, so
  // callers can tell the two apart.
  co_return std::nullopt;
}

QCoro::Task<AppliedVoucher> LoyaltyService::validateVoucher(QString code, qint64 customerId, double total) {
  const QString sent = code.trimmed().toUpper();
  HttpQuery query{
      {"code", sent}, {"customer_id", QString::number(customerId)}, {"total", JsonRead::toQString(Json(total).dump())}};
  OutletQuery::append(query);
  const HttpResponse response =
      co_await ApiService::instance().client()->get(QStringLiteral("/loyalty/vouchers/validate"), query);
  const Json* data = nullptr;
  if (response.body && response.body->is_object()) {
    auto it = response.body->find("data");
    if (it != response.body->end()) data = &*it;
  }
  // A success answer that names no voucher (an HTML page, an empty body,
  // null) accepts nothing: the check failed and must not read as a voucher
  // worth Rp0.
  if (!data || !data->is_object())
    throw HttpError::invalidResponse(response.request,
                                     QStringLiteral("Invalid voucher response: data is not an object"));
  // The trimmed, upper-cased code is passed along with "data", so " abc12 " is both sent and
  // recorded as "ABC12".
  co_return AppliedVoucher::fromValidateResponse(data, sent);
}

QCoro::Task<QList<Redemption>> LoyaltyService::getRedemptions(QString type) {
  HttpQuery query{{"per_page", "50"}};
  OutletQuery::append(query);
  if (!type.isEmpty()) query.append({"type", type});
  const HttpResponse response =
      co_await ApiService::instance().client()->get(QStringLiteral("/loyalty/redemptions"), query);
  co_return readRedemptions(response);
}

QCoro::Task<qint64> LoyaltyService::getPendingRedemptionCount() {
  // One row per page keeps the answer small, since the figure is expected in "meta.total".
  HttpQuery query{{"status", "pending"}, {"per_page", "1"}};
  OutletQuery::append(query);
  try {
    const HttpResponse response =
        co_await ApiService::instance().client()->get(QStringLiteral("/loyalty/redemptions"), query);
    co_return readPendingCount(response);
  } catch (const std::exception& e) {
    qCDebug(lcSales).noquote() << "[LoyaltyService] Error counting pending redemptions:" << e.what();
  }
  co_return 0;
}

QCoro::Task<> LoyaltyService::confirmRedemption(qint64 claimId) {
  Json body = Json::object();
  body["status"] = "redeemed";
  // The answer to the PUT is not read; only a thrown error reports a failure.
  co_await ApiService::instance().client()->put(QStringLiteral("/loyalty/redemptions/%1/status").arg(claimId), body);
}

QList<LoyaltySettings> LoyaltyService::readSettings(const HttpResponse& response) {
  if (!response.body) return {};
  return RecordList::readFound<LoyaltySettings>(*response.body, {"data"});
}

QList<Redemption> LoyaltyService::readRedemptions(const HttpResponse& response) {
  if (!response.body) return {};
  return RecordList::readFound<Redemption>(*response.body, {"data", "redemptions", "items", "results"});
}

qint64 LoyaltyService::readPendingCount(const HttpResponse& response) {
  // A body that is absent or not an object counts as nothing pending.
  if (!response.body || !response.body->is_object()) return 0;
  const Json& body = *response.body;
  auto meta = body.find("meta");
  if (meta != body.end() && meta->is_object()) {
    auto total = meta->find("total");
    if (total != meta->end() && total->is_number()) {
      // Out of range counts as no figure rather than reaching a conversion
      // that has no defined result.
      if (total->is_number_unsigned()) {
        const auto u = total->get<std::uint64_t>();
        // A value above qint64's maximum, such as 2^63, gives 0.
        return u <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(u) : 0;
      }
      // A count below 0 means nothing is pending.
      if (total->is_number_integer()) return std::max<qint64>(0, total->get<qint64>());
      // A fractional total such as 3.9 is truncated to 3; when truncateToInt yields none, 0 is
      // used.
      return std::max<qint64>(0, JsonRead::truncateToInt(total->get<double>()).value_or(0));
    }
  }
  auto data = body.find("data");
  // Without a numeric "meta.total", the number of rows returned in "data" is the count.
  if (data != body.end() && data->is_array()) return qint64(data->size());
  return 0;
}
