#pragma once

#include <optional>

#include "services/http/http_types.h"

// The current outlet as the catalogue, stock, customer, sales-list and
// loyalty requests send it, read from the preferences at the moment a request
// is built (an outlet switch takes effect for the next request).
namespace OutletQuery {

// The stored "outlet_id" when it is greater than 0.
std::optional<qint64> current();
// Adds "outlet_id" when there is a current outlet.
void append(HttpQuery& query);

}  // namespace OutletQuery
