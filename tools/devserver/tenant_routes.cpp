/*
 * Answers GET /tenant for the caller's tenant with its profile and all its outlets, under a read
 * lock, or with 404 when the request slug names no tenant.
 */
#include "dev_server.h"
#include "route_files.h"

namespace devserver {

void registerTenantRoutes(DevServer& server) {
  server.route("GET", "/tenant", Scope::Owner, [&server](const Request& req) {
    return server.state().read([&](const StoreData& d) {
      const auto* t = d.tenant(req.slug);
      if (!t) return Reply::message(404, "Owner not found.");
      Json outlets = Json::array();
      // Every outlet is listed, inactive ones too, each serialized by OutletRecord::toJson with
      // snake_case keys.
      for (const auto& o : t->outlets) outlets.push_back(o.toJson());
      // Json is ordered_json, so the keys reach the client in the order written here.
      return Reply::json(200, Json{{"success", true},
                                   {"data",
                                    {{"id", t->id},
                                     {"name", t->name},
                                     {"slug", t->slug},
                                     {"logo", t->logo},
                                     {"address", t->address},
                                     {"phone", t->phone},
                                     {"email", t->email},
                                     {"is_active", t->isActive},
                                     {"business_type", t->businessType},
                                     {"product_type", t->productType},
                                     {"outlets", outlets},
                                     {"created_at", t->createdAt},
                                     {"updated_at", t->updatedAt}}}});
    });
  });
}

}  // namespace devserver
