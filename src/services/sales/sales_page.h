#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

#include "models/sale_response.h"

// One page of the sales list with the server's count of every sale that
// matched ("meta"."total"), when it gave a usable one. Screens compare the
// two to tell the user that only the newest sales arrived.
struct SalesPage {
  QList<SaleResponse> sales;
  std::optional<qint64> total;

  // The server counted more sales than arrived.
  bool isCapped() const { return total && *total > sales.size(); }
};
