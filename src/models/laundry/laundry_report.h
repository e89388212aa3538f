#pragma once

#include <QList>

#include "models/json_reader.h"
#include "models/laundry/laundry_service_totals.h"

// The laundry takings of a date range, as the server sums them.
struct LaundryReport {
  qint64 totalOrders = 0;
  double totalAmount = 0;
  QList<LaundryServiceTotals> services;

  static LaundryReport fromJson(const Json& json);
};
