#include "services/catalogue/stock_service.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <vector>

#include "base/log_categories.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"

namespace {

const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

qint64 StockService::toInt(const Json* value) {
  if (!value || value->is_null()) return 0;
  if (value->is_number_unsigned()) {
    const auto u = value->get<std::uint64_t>();
    return u <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(u) : 0;
  }
  if (value->is_number_integer()) return value->get<qint64>();
  if (value->is_number_float()) return JsonRead::truncateToInt(value->get<double>()).value_or(0);
  if (value->is_string()) {
    const QString text = JsonRead::toQString(value->get_ref<const std::string&>());
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok) return n;
    // "nan", "inf" and "1e400" must never reach an integer conversion.
    const double d = text.toDouble(&ok);
    if (ok) return JsonRead::truncateToInt(d).value_or(0);
    return 0;
  }
  return 0;
}

QCoro::Task<StockMap> StockService::getStockMap() {
  try {
    QCoro::Task<StockMap> load = loadStockMap();
    StockMap map = co_await std::move(load);
    co_return map;
  } catch (const std::exception& e) {
    qCDebug(lcCatalogue).noquote() << "[StockService] Error loading stocks:" << QString::fromUtf8(e.what()).left(300);
  }
  co_return StockMap{};
}

QCoro::Task<HttpResponse> StockService::fetchPage(qint64 outletId, int page) {
  const HttpQuery query{
      {"outlet_id", QString::number(outletId)}, {"page", QString::number(page)}, {"per_page", QString::number(kPerPage)}};
  QCoro::Task<HttpResponse> answer = ApiService::instance().client()->get(QStringLiteral("/stocks"), query);
  co_return co_await std::move(answer);
}

StockService::PageRead StockService::readPage(const HttpResponse& response, StockMap& map) {
  PageRead read;
  if (!response.body || !response.body->is_object()) return read;
  const Json& body = *response.body;
  const Json* data = member(body, "data");
  if (!data || !data->is_array() || data->empty()) return read;
  read.held = data->size();
  const qsizetype before = map.size();
  for (const Json& element : *data) {
    if (!element.is_object()) continue;
    const qint64 productId = toInt(member(element, "product_id"));
    if (productId < 1) continue;
    const qint64 variantId = toInt(member(element, "product_variant_id"));
    const qint64 quantity = toInt(member(element, "quantity"));
    map.set(StockMap::keyFor(productId, variantId), quantity);
  }
  const Json* meta = member(body, "meta");
  read.total = meta && meta->is_object() ? toInt(member(*meta, "total")) : 0;
  // A server that ignores "page" sends the same rows again: a page that
  // adds no key ends the load instead of looping forever.
  read.addedKeys = map.size() > before;
  return read;
}

QCoro::Task<StockMap> StockService::loadStockMap() {
  const auto outletId = OutletQuery::current();
  if (!outletId) co_return StockMap{};

  StockMap map;
  bool more = true;
  qint64 total = 0;
  for (qint64 page = 1; more;) {
    // Once a page has given the total, the pages up to it are asked for a few
    // at a time instead of one after another; they are read in page order,
    // so a later row with the same key still wins.
    const qint64 last = total >= 1 ? std::min<qint64>((total + kPerPage - 1) / kPerPage, page + kPagesInFlight - 1)
                                   : page;
    std::vector<QCoro::Task<HttpResponse>> wave;
    for (qint64 p = page; p <= std::max(page, last); ++p) wave.push_back(fetchPage(*outletId, int(p)));
    // Every request of a wave ends before a failure travels on.
    std::vector<HttpResponse> answers;
    std::exception_ptr failure;
    for (auto& task : wave) {
      try {
        HttpResponse answer = co_await std::move(task);
        answers.push_back(std::move(answer));
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    for (const HttpResponse& answer : answers) {
      const PageRead read = readPage(answer, map);
      total = read.total;
      more = read.addedKeys && (total >= 1 ? page * kPerPage < total : read.held >= std::size_t(kPerPage));
      if (!more) break;
      ++page;
    }
  }
  qCDebug(lcCatalogue).noquote() << "[StockService] Loaded" << map.size() << "stock entries";
  co_return map;
}
