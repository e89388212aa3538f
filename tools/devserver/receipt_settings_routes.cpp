/*
 * Serves a tenant's receipt settings to owners. GET answers the saved settings, or, when none are
 * saved, defaults built from the tenant record. POST checks the types of the sent keys, merges
 * them over the same saved-or-default base and stores the result under the slug. Both handlers
 * read and change the store only inside StoreState::write, through the ReceiptSettingsStore slot
 * of StoreData.
 */
#include <map>
#include <string>

#include "dev_server.h"
#include "route_files.h"
#include "route_helpers.h"

namespace devserver {

namespace {

// The receipt settings the back office keeps, per tenant: the thirteen keys
// the client sends. The client's local-only keys are never stored here.
struct ReceiptSettingsStore {
  std::map<std::string, Json> bySlug;
};

const char* const kTextKeys[] = {"store_name", "store_address", "store_phone", "footer_text"};
const char* const kSwitchKeys[] = {"show_address",        "show_phone",    "show_cashier", "show_date_time",
                                   "show_payment_method", "show_discount", "show_tax",     "show_footer"};

// With no tenant record the name, address and phone default to empty strings, every switch starts
// on and no logo is set.
Json defaultsFor(const TenantRecord* tenant) {
  Json d = Json::object();
  d["store_name"] = tenant ? tenant->name : "";
  d["store_address"] = tenant ? tenant->address : "";
  d["store_phone"] = tenant ? tenant->phone : "";
  d["logo_path"] = nullptr;
  for (const char* key : kSwitchKeys) d[key] = true;
  d["footer_text"] = "Terima kasih atas kunjungan Anda!";
  return d;
}

}  // namespace

void registerReceiptSettingsRoutes(DevServer& server) {
  server.route("GET", "/receipt-settings", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      auto& store = d.ext<ReceiptSettingsStore>().bySlug;
      auto it = store.find(req.slug);
      // Defaults are answered but not stored, so changes to the tenant record keep showing here
      // until the first POST saves settings.
      const Json data = it != store.end() ? it->second : defaultsFor(d.tenant(req.slug));
      return Reply::json(200, Json{{"success", true}, {"data", data}});
    });
  });

  server.route("POST", "/receipt-settings", Scope::Owner, [&server](const Request& req) {
    if (!req.bodyIsJson || !req.json.is_object()) return Reply::message(422, "The body must be a JSON object.");
    Json errors = Json::object();
    for (const char* key : kTextKeys) {
      // Null passes this check for text keys, but the merge below copies only strings, so a null
      // text key leaves the saved value as it was.
      if (req.json.contains(key) && !req.json[key].is_string() && !req.json[key].is_null())
        errors[key] = Json::array({std::string("The ") + key + " must be a string."});
    }
    for (const char* key : kSwitchKeys) {
      if (req.json.contains(key) && !req.json[key].is_boolean())
        errors[key] = Json::array({std::string("The ") + key + " field must be true or false."});
    }
    if (req.json.contains("logo_path") && !req.json["logo_path"].is_string() && !req.json["logo_path"].is_null())
      errors["logo_path"] = Json::array({"The logo path must be a string."});
    if (!errors.empty()) return Reply::validation(errors);

    return server.state().write([&](StoreData& d) {
      auto& store = d.ext<ReceiptSettingsStore>().bySlug;
      auto it = store.find(req.slug);
      // The merge keeps every key the body leaves out: a body of only show_tax=false keeps all
      // other saved or default values.
      Json saved = it != store.end() ? it->second : defaultsFor(d.tenant(req.slug));
      for (const char* key : kTextKeys)
        if (req.json.contains(key) && req.json[key].is_string()) saved[key] = req.json[key];
      for (const char* key : kSwitchKeys)
        if (req.json.contains(key)) saved[key] = req.json[key];
      if (req.json.contains("logo_path")) saved["logo_path"] = req.json["logo_path"];
      store[req.slug] = saved;
      return Reply::json(200, Json{{"success", true}, {"message", "Pengaturan struk disimpan"}, {"data", saved}});
    });
  });
}

}  // namespace devserver
