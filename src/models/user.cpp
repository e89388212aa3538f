#include "models/user.h"

QList<Outlet> readOutlets(const Json& json, std::string_view key) {
  QList<Outlet> out;
  const Json* list = JsonRead::array(json, key);
  if (!list) return out;
  for (const Json& e : *list) out << Outlet::fromJson(e);
  return out;
}

User User::fromJson(const Json& json) {
  JsonRead::requireObject(json, "user");
  User u;
  u.outletId = JsonRead::optInteger(json, "outlet_id");
  u.name = JsonRead::text(json, "name");
  u.email = JsonRead::text(json, "email");
  u.role = JsonRead::text(json, "role");
  u.outlets = readOutlets(json, "outlets");
  JsonRead::integer(json, "id");
  JsonRead::boolean(json, "is_active", true);
  return u;
}
