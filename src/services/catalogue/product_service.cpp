/*
 * Fetches the first page of 50 products, narrowed by category and search when given, and logs both
 * the request and the reply. The product list is then read from whichever envelope key holds it.
 */
#include "services/catalogue/product_service.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"

QCoro::Task<QList<Product>> ProductService::getProducts(std::optional<qint64> categoryId, std::optional<QString> search) {
  HttpQuery query{{"page", "1"}, {"per_page", "50"}};
  OutletQuery::append(query);
  if (categoryId) query.append({"category_id", QString::number(*categoryId)});
  // An empty search string counts as no search, so no "search" parameter is sent.
  if (search && !search->isEmpty()) query.append({"search", *search});
  qCDebug(lcCatalogue).noquote() << "[ProductService] Fetching products with params:" << ServiceLog::query(query);

  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/products"), query);
  qCDebug(lcCatalogue).noquote() << "[ProductService] Response status:" << response.status;
  qCDebug(lcCatalogue).noquote() << "[ProductService] Response data:"
                                 << ServiceLog::body(response.body, response.bodyBytes);
  co_return readProducts(response);
}

QList<Product> ProductService::readProducts(const HttpResponse& response) {
  if (!response.body) {
    qCDebug(lcCatalogue).noquote() << "[ProductService] Response data is null, returning empty list";
    return {};
  }
  // The reply may hold the list under any of these keys. The key that matched is handed to
  // fromArray together with the list.
  const RecordList::ListAt found = RecordList::findList(*response.body, {"data", "products", "items", "results"});
  if (!found) {
    qCDebug(lcCatalogue).noquote() << "[ProductService] No valid data list found, returning empty list";
    return {};
  }
  qCDebug(lcCatalogue).noquote() << "[ProductService] Parsed" << found.list->size() << "products";
  return RecordList::fromArray<Product>(*found.list, found.key);
}
