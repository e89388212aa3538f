#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "models/json_reader.h"

// One manual money movement of an outlet's cash book: an income ("income")
// or an expense ("expense") filed under a category of the same kind. The
// entry keeps its category's display name and refers to the category record
// by `financeCategoryId`.
struct FinanceTransaction {
  std::optional<qint64> id;
  QString type = QStringLiteral("expense");
  double amount = 0.0;
  QString category;
  QString description;
  QDateTime date;
  std::optional<qint64> financeCategoryId;

  // Ids may arrive as texts; an amount must be a JSON number; the date falls
  // back from "transaction_date" to "date" and, with neither, to now.
  static FinanceTransaction fromJson(const Json& json);

  // The body of the new-entry request: neither the id nor the category name
  // is sent, the date goes as a calendar date.
  Json toApiJson() const;
  // The record's full form (no request uses it).
  Json toJson() const;
};
