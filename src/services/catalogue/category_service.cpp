/*
 * Fetches up to 100 categories in one request, with the outlet parameters OutletQuery adds, and
 * reads them out of the reply's "data" list.
 */
#include "services/catalogue/category_service.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"

QCoro::Task<QList<Category>> CategoryService::getCategories() {
  HttpQuery query{{"per_page", "100"}};
  OutletQuery::append(query);
  qCDebug(lcCatalogue).noquote() << "[CategoryService] getCategories params:" << ServiceLog::query(query);

  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/categories"), query);
  co_return readCategories(response);
}

QList<Category> CategoryService::readCategories(const HttpResponse& response) {
  // A missing body, or one that is not an object, gives an empty list rather than a failure.
  if (!response.body || !response.body->is_object()) return {};
  return RecordList::read<Category>(*response.body, "data");
}
