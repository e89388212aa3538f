/*
 * Registers the unscoped public endpoint that tells a client app whether its build must or may
 * update. The query must carry app, platform and an integer build, and every missing field goes
 * into one validation reply. Otherwise the stored app-version policy is read under the shared
 * state's read access. A set data override is returned as it stands; without one, the answer
 * echoes app and platform and compares the build with the policy's builds.
 */
#include "dev_server.h"
#include "route_files.h"
#include "route_helpers.h"

namespace devserver {

void registerAppVersionRoutes(DevServer& server) {
  server.route("GET", "/public/app-version", Scope::Unscoped, [&server](const Request& req) {
    const auto app = req.queryValue("app");
    const auto platform = req.queryValue("platform");
    const auto build = queryInteger(req, "build");
    Json errors = Json::object();
    if (!app || trimmed(*app).empty()) errors["app"] = Json::array({"The app field is required."});
    if (!platform || trimmed(*platform).empty()) errors["platform"] = Json::array({"The platform field is required."});
    if (!build) errors["build"] = Json::array({"The build must be an integer."});
    if (!errors.empty()) return Reply::validation(errors);

    return server.state().read([&](const StoreData& d) {
      const auto& policy = d.appVersion;
      if (policy.dataOverride) return Reply::json(200, Json{{"success", true}, {"data", *policy.dataOverride}});
      // Example: with minimum_build 10 and latest_build 12, build 11 gives must_update false and
      // update_available true.
      Json data = {{"app", *app},
                   {"platform", *platform},
                   {"latest_version", policy.latestVersion},
                   {"latest_build", policy.latestBuild},
                   {"minimum_build", policy.minimumBuild},
                   {"must_update", *build < policy.minimumBuild},
                   {"update_available", *build < policy.latestBuild}};
      // Optional texts are left out rather than sent as null.
      if (!policy.storeUrl.empty()) data["store_url"] = policy.storeUrl;
      if (!policy.updateMessage.empty()) data["update_message"] = policy.updateMessage;
      if (!policy.releaseNotes.empty()) data["release_notes"] = policy.releaseNotes;
      return Reply::json(200, Json{{"success", true}, {"data", data}});
    });
  });
}

}  // namespace devserver
