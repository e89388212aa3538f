#pragma once

#include <QCoroTask>
#include <QList>

#include "models/modifier_group.h"
#include "services/http/http_types.h"

// A product's add-on groups. Add-ons are optional, so this never fails.
class ModifierService {
 public:
  // The active groups in server order; empty on any failure.
  QCoro::Task<QList<ModifierGroup>> getForProduct(qint64 productId);

  // Throws on a wrong type; getForProduct turns that into an empty list.
  static QList<ModifierGroup> readGroups(const HttpResponse& response);
};
