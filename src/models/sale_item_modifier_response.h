#pragma once

#include <QString>

#include "models/json_reader.h"

// An add-on of a sold line, as the server records it.
struct SaleItemModifierResponse {
  QString name;
  qint64 quantity = 1;

  static SaleItemModifierResponse fromJson(const Json& json);
  // "+ Keju", or "+ Keju x3" from two on.
  QString label() const;
};
