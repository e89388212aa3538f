/*
 * Reads the signed-in user with the outlets it may work in.
 */
#include "models/user.h"

User User::fromJson(const Json& json) {
  JsonRead::requireObject(json, "user");
  User u;
  // An absent outlet_id leaves outletId empty; the shell then falls back to the first outlet.
  u.outletId = JsonRead::optInteger(json, "outlet_id");
  u.name = JsonRead::text(json, "name");
  u.email = JsonRead::text(json, "email");
  u.role = JsonRead::text(json, "role");
  u.outlets = JsonRead::objectList(json, "outlets", &Outlet::fromJson);
  // id and is_active are read only for their checks; their values are dropped.
  JsonRead::integer(json, "id");
  JsonRead::boolean(json, "is_active", true);
  return u;
}
