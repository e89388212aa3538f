#pragma once

#include <QString>

#include "models/json_reader.h"

// One add-on a customer can pick within a group, with its price.
struct ModifierOption {
  qint64 id = 0;
  QString name;
  double price = 0.0;
  bool isDefault = false;
  bool isActive = true;

  static ModifierOption fromJson(const Json& json);
};
