/*
 * Builds an AuthResponse from the reply's data through the JsonRead helpers. The nested user goes
 * to User::fromJson, and the module and permission lists go through the lenient parseStringList.
 */
#include "models/auth_response.h"

QStringList AuthResponse::parseStringList(const Json& json, std::string_view key) {
  QStringList out;
  // Input that is not an object gives an empty list rather than an error.
  if (!json.is_object()) return out;
  auto it = json.find(key);
  if (it == json.end() || !it->is_array()) return out;
  for (const Json& e : *it) out << JsonRead::textForm(e);
  return out;
}

AuthResponse AuthResponse::fromJson(const Json& json) {
  JsonRead::requireObject(json, "data");
  AuthResponse r;
  const Json& user = JsonRead::requiredObject(json, "user");
  try {
    r.user = User::fromJson(user);
  } catch (const JsonReadError& e) {
    // A read error inside the user object is passed back through within("user"), so the caller
    // sees which part of the reply failed.
    throw e.within("user");
  }
  r.accessToken = JsonRead::text(json, "access_token");
  r.refreshToken = JsonRead::text(json, "refresh_token");
  r.slug = JsonRead::text(json, "slug");
  r.modules = parseStringList(json, "modules");
  r.permissions = parseStringList(json, "permissions");
  r.businessType = JsonRead::anyText(json, "business_type");
  r.productType = JsonRead::anyText(json, "product_type");
  return r;
}
