/*
 * Reads the outlet id stored in the preferences and adds it to a request's query when one is set.
 */
#include "services/api/outlet_query.h"

#include "services/session/preferences.h"

namespace OutletQuery {

std::optional<qint64> current() {
  const auto id = Preferences::find(PreferenceKeys::outletId);
  // An absent, zero or negative stored id all count as no outlet, so no "outlet_id" is sent.
  if (!id || *id <= 0) return std::nullopt;
  return id;
}

void append(HttpQuery& query) {
  if (const auto id = current()) query.append({QStringLiteral("outlet_id"), QString::number(*id)});
}

}  // namespace OutletQuery
