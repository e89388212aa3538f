#include "services/catalogue/product_service.h"

#include <QDebug>

#include "models/record_list.h"
#include "services/api/api_service.h"
#include "services/api/outlet_query.h"
#include "services/api/service_log.h"

QCoro::Task<QList<Product>> ProductService::getProducts(std::optional<qint64> categoryId, std::optional<QString> search) {
  HttpQuery query{{"page", "1"}, {"per_page", "50"}};
  OutletQuery::append(query);
  if (categoryId) query.append({"category_id", QString::number(*categoryId)});
  if (search && !search->isEmpty()) query.append({"search", *search});
  qDebug().noquote() << "[ProductService] Fetching products with params:" << ServiceLog::query(query);

  const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/products"), query);
  qDebug().noquote() << "[ProductService] Response status:" << response.status;
  qDebug().noquote() << "[ProductService] Response data:" << ServiceLog::body(response.body);
  co_return _readProducts(response);
}

QList<Product> ProductService::_readProducts(const HttpResponse& response) {

  if (!response.body) {
    qDebug().noquote() << "[ProductService] Response data is null, returning empty list";
    return {};
  }
  const Json& body = *response.body;
  const Json* list = nullptr;
  std::string_view where = "data";
  if (body.is_object()) {
    for (const char* key : {"data", "products", "items", "results"}) {
      auto it = body.find(key);
      if (it != body.end() && !it->is_null()) {
        list = &*it;
        where = key;
        break;
      }
    }
  } else if (body.is_array()) {
    list = &body;
  }
  if (!list || !list->is_array()) {
    qDebug().noquote() << "[ProductService] No valid data list found, returning empty list";
    return {};
  }
  qDebug().noquote() << "[ProductService] Parsed" << list->size() << "products";
  return RecordList::fromArray<Product>(*list, where);
}
