#pragma once

#include <QCoroTask>
#include <QList>

#include "models/category.h"
#include "services/http/http_types.h"

// The category tabs of the cashier screen.
class CategoryService {
 public:
  // Client errors and reader type errors travel to the caller.
  QCoro::Task<QList<Category>> getCategories();

  static QList<Category> readCategories(const HttpResponse& response);
};
