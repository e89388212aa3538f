#pragma once

#include <QString>

#include "models/json_reader.h"

// One entry of the laundry service catalogue.
struct ServiceOption {
  qint64 id = 0;
  QString name;
  double price = 0;
  QString unit;

  // "Cuci Kering — Rp7.000 / kg"; "unit" stands in for an empty unit.
  QString label() const;

  static ServiceOption fromJson(const Json& json);
};
