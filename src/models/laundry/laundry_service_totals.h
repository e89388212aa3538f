#pragma once

#include <QString>

#include "models/json_reader.h"

// One row of the laundry report: the takings of one service (a record, not a
// service object).
struct LaundryServiceTotals {
  QString serviceName = QStringLiteral("-");
  qint64 orderCount = 0;
  double totalQty = 0;
  double totalAmount = 0;

  static LaundryServiceTotals fromJson(const Json& json);

  // A count the server may write as any number: truncated toward zero, and 0
  // for anything that is not a number or is below 0.
  static qint64 lenientCount(const Json& object, std::string_view key);
};
