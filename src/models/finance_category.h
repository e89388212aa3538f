#pragma once

#include <QString>

#include "models/json_reader.h"

// One cash-book category. A category list is always fetched for one kind, so
// the record keeps no kind of its own.
struct FinanceCategory {
  qint64 id = 0;
  QString name;

  // The id may arrive as a text of digits; without a readable id the read fails.
  static FinanceCategory fromJson(const Json& json);

  bool operator==(const FinanceCategory& other) const { return id == other.id && name == other.name; }
};
