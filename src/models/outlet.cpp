#include "models/outlet.h"

Outlet Outlet::fromJson(const Json& json) {
  JsonRead::requireObject(json, "outlet");
  Outlet o;
  o.id = JsonRead::integer(json, "id");
  o.name = JsonRead::text(json, "name");
  o.code = JsonRead::text(json, "code");
  o.address = JsonRead::text(json, "address");
  o.isActive = JsonRead::boolean(json, "is_active", true);
  // Not kept, but a wrong type here means the reply is not what we think it is.
  JsonRead::integer(json, "tenant_id");
  JsonRead::text(json, "phone");
  return o;
}
