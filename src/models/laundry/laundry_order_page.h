#pragma once

#include <QList>

#include "models/laundry/laundry_order.h"

// One answer of the order list: the orders shown and the server's count of
// every matching order.
struct LaundryOrderPage {
  QList<LaundryOrder> items;
  qint64 total = 0;
};
