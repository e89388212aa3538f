#pragma once

#include <QString>

#include "models/json_reader.h"

// One category tab of the outlet's catalogue.
struct Category {
  qint64 id = 0;
  QString name;

  static Category fromJson(const Json& json);
};
