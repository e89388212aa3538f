#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/product.h"
#include "services/http/http_types.h"

// One page (50) of the outlet's products, optionally by category or search.
class ProductService {
 public:
  // Client errors and reader type errors travel to the caller.
  QCoro::Task<QList<Product>> getProducts(std::optional<qint64> categoryId = std::nullopt,
                                          std::optional<QString> search = std::nullopt);

  // The list out of one reply, whatever envelope the server used.
  static QList<Product> readProducts(const HttpResponse& response);
};
