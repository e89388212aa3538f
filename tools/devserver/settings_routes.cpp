/*
 * Serves the tenant's POS settings. GET returns the stored settings object. POST validates up to
 * three boolean switches and merges the ones present into it. Both run under the store's write
 * lock and add "id": 1 only to a copy, so the stored object never gains an id.
 */
#include "dev_server.h"
#include "pos_store.h"
#include "route_files.h"

// The tenant's till switches.
namespace devserver {

void registerSettingsRoutes(DevServer& server) {
  server.route("GET", "/pos-settings", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      Json data = posTenant(d, req.slug).posSettings;
      data["id"] = 1;
      return Reply::json(200, Json{{"success", true}, {"data", data}});
    });
  });

  server.route("POST", "/pos-settings", Scope::Owner, [&server](const Request& req) {
    if (!req.bodyIsJson || !req.json.is_object()) return Reply::message(400, "Body harus berupa objek JSON.");
    Json errors = Json::object();
    // Only these three keys are checked. A present non-boolean value records an error under its
    // own key, while absent or unknown keys pass untouched.
    for (const char* key : {"allow_zero_qty", "require_customer", "auto_print_receipt"}) {
      auto it = req.json.find(key);
      if (it != req.json.end() && !it->is_boolean()) errors[key] = Json::array({"Nilai harus true atau false."});
    }
    if (!errors.empty()) return Reply::validation(errors);
    return server.state().write([&](StoreData& d) {
      Json& settings = posTenant(d, req.slug).posSettings;
      for (const char* key : {"allow_zero_qty", "require_customer", "auto_print_receipt"})
        if (req.json.contains(key)) settings[key] = req.json[key];
      Json data = settings;
      data["id"] = 1;
      return Reply::json(200, Json{{"success", true}, {"message", "Pengaturan disimpan"}, {"data", data}});
    });
  });
}

}  // namespace devserver
