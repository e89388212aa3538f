/*
 * Login and outlet switch work in three steps: check and change the store under its write access,
 * then ask the server for a new token pair outside that access, then build the answer under read
 * access from the user looked up again by id. Refresh only rotates a refresh token through the
 * server's token store. Successful answers wrap their payload in a success flag and a data object.
 */
#include <algorithm>

#include "dev_server.h"
#include "route_files.h"
#include "route_helpers.h"

// Sign-in, token refresh, outlet switch and the signed-in user's profile.
namespace devserver {

namespace {

// Builds the user object shared by the session and profile answers. outlet_id is JSON null when
// the user has none, and outlets lists whatever outletsOf grants, each in its toJson form.
Json userJson(const StoreData& data, const UserRecord& user) {
  Json outlets = Json::array();
  for (const auto& outlet : data.outletsOf(user)) outlets.push_back(outlet.toJson());
  return Json{{"id", user.id},
              {"name", user.name},
              {"email", user.email},
              {"role", user.role},
              {"outlet_id", user.outletId ? Json(*user.outletId) : Json(nullptr)},
              {"is_active", user.isActive},
              {"outlets", outlets}};
}

// The "data" of the sign-in and outlet-switch answers.
Json sessionJson(const StoreData& data, const UserRecord& user, const TokenPair& tokens) {
  // A user whose tenant slug matches no tenant still gets an answer, with empty business and
  // product types.
  const auto* tenant = data.tenant(user.tenantSlug);
  return Json{{"user", userJson(data, user)},
              {"access_token", tokens.accessToken},
              {"refresh_token", tokens.refreshToken},
              {"token_type", "bearer"},
              {"expires_in", tokens.accessExpiresIn},
              {"slug", user.tenantSlug},
              {"modules", data.modulesOf(user)},
              {"permissions", user.permissions},
              {"business_type", tenant ? tenant->businessType : ""},
              {"product_type", tenant ? tenant->productType : ""}};
}

Reply login(DevServer& server, const Request& req) {
  const auto email = bodyText(req, "email");
  // The password is read straight from the JSON body. Only a non-empty string counts; anything
  // else is treated as absent.
  const auto password = req.bodyIsJson && req.json.is_object() && req.json.contains("password") &&
                                req.json["password"].is_string() && !req.json["password"].get<std::string>().empty()
                            ? std::optional<std::string>(req.json["password"].get<std::string>())
                            : std::nullopt;
  // Both field errors are collected first, so a body with neither field gets one validation reply
  // naming both.
  Json errors = Json::object();
  if (!email) errors["email"] = Json::array({"Email wajib diisi."});
  if (!password) errors["password"] = Json::array({"Password wajib diisi."});
  if (!errors.empty()) return Reply::validation(errors);

  struct Found {
    int userId = 0;
    std::string slug;
    int status = 200;
    std::string message;
  };
  // The check yields only an id, a slug and a status, so no pointer into the store is used after
  // the write access ends.
  const auto found = server.state().write([&](StoreData& d) {
    Found f;
    const auto* user = d.userByEmail(*email);
    // Same answer for an unknown e-mail and a wrong password.
    if (!user || user->password != *password) return Found{0, {}, 401, "Email atau password salah."};
    const auto* tenant = d.tenant(user->tenantSlug);
    if (!user->isActive) return Found{0, {}, 403, "Akun Anda tidak aktif."};
    if (!tenant || !tenant->isActive) return Found{0, {}, 403, "Toko Anda tidak aktif."};
    f.userId = user->id;
    f.slug = user->tenantSlug;
    return f;
  });
  if (found.status != 200) return Reply::message(found.status, found.message);

  // Tokens are issued after the write access ends, and the user is then found again by id for the
  // answer.
  const auto tokens = server.issueTokens(found.userId, found.slug);
  return server.state().read([&](const StoreData& d) {
    const auto* user = d.user(found.userId);
    return Reply::json(200,
                       Json{{"success", true}, {"message", "Login berhasil"}, {"data", sessionJson(d, *user, tokens)}});
  });
}

Reply refresh(DevServer& server, const Request& req) {
  const auto token = bodyText(req, "refresh_token");
  if (!token) return Reply::validation(Json{{"refresh_token", Json::array({"Refresh token wajib diisi."})}});
  // Rotation is tied to the owner slug in the path. Any empty result becomes the same 401.
  auto rotated = server.tokens().rotate(*token, req.slug);
  if (!rotated) return Reply::message(401, "Refresh token is invalid or has been used.");
  return Reply::json(200, Json{{"success", true},
                               {"data",
                                {{"access_token", rotated->accessToken},
                                 {"refresh_token", rotated->refreshToken},
                                 {"token_type", "bearer"},
                                 {"expires_in", rotated->accessExpiresIn}}}});
}

Reply switchOutlet(DevServer& server, const Request& req) {
  const auto outletId = bodyInteger(req, "outlet_id");
  // Zero and negative ids are refused as unselected before the store is touched.
  if (!outletId || *outletId <= 0) {
    return Reply::validation(Json{{"outlet_id", Json::array({"Outlet wajib dipilih."})}});
  }
  // The lambda returns a bare status, so the messages are built after the lock is released. The
  // order of the checks separates three cases: a missing user or tenant (401), an outlet id the
  // tenant lacks (404), and an outlet the user may not use (403).
  const int status = server.state().write([&](StoreData& d) {
    auto* user = d.user(req.userId);
    const auto* tenant = d.tenant(req.slug);
    if (!user || !tenant) return 401;
    const bool exists = std::any_of(tenant->outlets.begin(), tenant->outlets.end(),
                                    [&](const OutletRecord& o) { return o.id == *outletId; });
    if (!exists) return 404;
    const auto allowed = d.outletsOf(*user);
    if (std::none_of(allowed.begin(), allowed.end(), [&](const OutletRecord& o) { return o.id == *outletId; })) {
      return 403;
    }
    user->outletId = static_cast<int>(*outletId);
    return 200;
  });
  if (status == 401) return Reply::message(401, "Unauthenticated.");
  if (status == 404) return Reply::message(404, "Outlet tidak ditemukan.");
  if (status == 403) return Reply::message(403, "Anda tidak memiliki akses ke outlet ini.");

  // The switch issues fresh tokens, and the answer has the same shape as the login answer.
  const auto tokens = server.issueTokens(req.userId, req.slug);
  return server.state().read([&](const StoreData& d) {
    return Reply::json(200, Json{{"success", true},
                                 {"message", "Outlet berhasil diganti"},
                                 {"data", sessionJson(d, *d.user(req.userId), tokens)}});
  });
}

Reply profile(DevServer& server, const Request& req) {
  return server.state().read([&](const StoreData& d) {
    const auto* user = d.user(req.userId);
    if (!user) return Reply::message(401, "Unauthenticated.");
    const auto* tenant = d.tenant(user->tenantSlug);
    return Reply::json(200, Json{{"success", true},
                                 {"data",
                                  {{"user", userJson(d, *user)},
                                   {"permissions", user->permissions},
                                   {"modules", d.modulesOf(*user)},
                                   {"business_type", tenant ? tenant->businessType : ""},
                                   {"product_type", tenant ? tenant->productType : ""}}}});
  });
}

}  // namespace

// Login is unscoped and the other routes sit under an owner slug. Refresh is marked
// Access::Public, so dispatch asks for no bearer token there; the other two are registered without
// an access argument.
void registerAuthRoutes(DevServer& server) {
  server.route("POST", "/auth/login", Scope::Unscoped, [&server](const Request& req) { return login(server, req); });
  server.route(
      "POST", "/auth/refresh", Scope::Owner, [&server](const Request& req) { return refresh(server, req); },
      Access::Public);
  server.route("POST", "/auth/switch-outlet", Scope::Owner,
               [&server](const Request& req) { return switchOutlet(server, req); });
  server.route("GET", "/auth/me", Scope::Owner, [&server](const Request& req) { return profile(server, req); });
}

}  // namespace devserver
