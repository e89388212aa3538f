/*
 * Reads the tenant data object with its outlets, and reads id and both dates only for their
 * checks.
 */
#include "models/tenant.h"

Tenant Tenant::fromJson(const Json& json) {
  JsonRead::requireObject(json, "data");
  Tenant t;
  t.name = JsonRead::text(json, "name");
  t.slug = JsonRead::text(json, "slug");
  t.logo = JsonRead::text(json, "logo");
  t.address = JsonRead::text(json, "address");
  t.phone = JsonRead::text(json, "phone");
  t.email = JsonRead::text(json, "email");
  // is_active is true when the key is missing.
  t.isActive = JsonRead::boolean(json, "is_active", true);
  // Each outlet is read by Outlet::fromJson.
  t.outlets = JsonRead::objectList(json, "outlets", &Outlet::fromJson);
  // The id is read only for its checks; its value is not kept.
  JsonRead::integer(json, "id");
  // Dates must be texts; an unreadable one is simply not kept.
  JsonRead::date(json, "created_at");
  JsonRead::date(json, "updated_at");
  return t;
}
