#include "models/auth_response.h"

QStringList AuthResponse::parseStringList(const Json* value) {
  QStringList out;
  if (!value || !value->is_array()) return out;
  for (const Json& e : *value) out << JsonRead::textForm(e);
  return out;
}

namespace {
const Json* member(const Json& json, const char* key) {
  auto it = json.find(key);
  return it == json.end() ? nullptr : &*it;
}
}  // namespace

AuthResponse AuthResponse::fromJson(const Json& json) {
  JsonRead::requireObject(json, "data");
  AuthResponse r;
  try {
    r.user = User::fromJson(JsonRead::requiredObject(json, "user"));
  } catch (const JsonReadError& e) {
    throw e.within("user");
  }
  r.accessToken = JsonRead::text(json, "access_token");
  r.refreshToken = JsonRead::text(json, "refresh_token");
  r.slug = JsonRead::text(json, "slug");
  r.modules = parseStringList(member(json, "modules"));
  r.permissions = parseStringList(member(json, "permissions"));
  r.businessType = JsonRead::anyText(json, "business_type");
  r.productType = JsonRead::anyText(json, "product_type");
  return r;
}
