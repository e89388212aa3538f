#pragma once

#include <QString>

#include "models/json_reader.h"

// One line of a laundry order as the server answers it.
struct LaundryOrderItem {
  QString serviceName;
  QString unit;
  double quantity = 0;
  QString note;

  static LaundryOrderItem fromJson(const Json& json);
};
