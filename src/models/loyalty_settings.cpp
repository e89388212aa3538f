/*
 * Reads the tenant's loyalty settings, keeping only the programme type and the active flag.
 */
#include "models/loyalty_settings.h"

LoyaltySettings LoyaltySettings::fromJson(const Json& json) {
  JsonRead::requireObject(json, "loyalty_settings");
  LoyaltySettings s;
  s.loyaltyType = JsonRead::text(json, "loyalty_type", QStringLiteral("point"));
  s.isActive = JsonRead::boolean(json, "is_active", false);
  // These keys are read only so that their types are checked; their values are dropped.
  for (const char* key : {"id", "points_per_amount", "stamp_target", "min_redeem_points", "point_expiry_days"})
    JsonRead::optInteger(json, key);
  JsonRead::optNumber(json, "amount_per_point");
  return s;
}
