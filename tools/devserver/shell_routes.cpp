#include "shell_routes.h"

#include <algorithm>
#include <map>

#include "dev_server.h"
#include "route_files.h"
#include "route_helpers.h"

namespace devserver {

namespace {

// Pending claims per tenant slug.
struct ClaimCounts {
  std::map<std::string, int> pending{{demo::kOwnerSlug, 3}};
};

// An 8 by 8 indigo square.
constexpr unsigned char kLogoPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x48, 0x4e, 0xfb, 0x88, 0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0x09, 0xcd, 0x6e,
    0x81, 0xd3, 0xa4, 0xa7, 0xfa, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

void setPendingClaimCount(DevServer& server, const std::string& slug, int count) {
  server.state().write([&](StoreData& d) { d.ext<ClaimCounts>().pending[slug] = count; });
}

int pendingClaimCount(DevServer& server, const std::string& slug) {
  // ext<T>() makes its slot on first use, so even a read goes through write().
  return server.state().write([&](StoreData& d) {
    auto& pending = d.ext<ClaimCounts>().pending;
    auto it = pending.find(slug);
    return it == pending.end() ? 0 : it->second;
  });
}

void registerShellRoutes(DevServer& server) {
  // The shell's tenant offers both optional modules, so every settings entry shows.
  server.state().write([](StoreData& d) {
    if (TenantRecord* t = d.tenant(demo::kOwnerSlug)) {
      if (std::find(t->modules.begin(), t->modules.end(), "laundry") == t->modules.end()) {
        t->modules.push_back("laundry");
      }
    }
  });

  // Only the count is served: "status" = "pending" answers with the total in
  // "meta" and at most "per_page" placeholder rows.
  server.route("GET", "/loyalty/redemptions", Scope::Owner, [&server](const Request& req) {
    const int total = server.state().write([&](StoreData& d) {
      auto& pending = d.ext<ClaimCounts>().pending;
      auto it = pending.find(req.slug);
      return it == pending.end() ? 0 : it->second;
    });
    const bool pendingOnly = req.queryValue("status").value_or("") == "pending";
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(20), 1, 100);
    const int shownTotal = pendingOnly || !req.queryValue("status") ? total : 0;
    Json rows = Json::array();
    for (int i = 0; i < std::min<long long>(perPage, shownTotal); ++i) {
      rows.push_back(Json{{"id", i + 1}, {"status", "pending"}});
    }
    return Reply::json(200, Json{{"success", true},
                                 {"data", rows},
                                 {"meta", {{"total", shownTotal}, {"per_page", perPage}, {"current_page", 1}}}});
  });

  server.route("GET", kStoreLogoPath, Scope::Unscoped, [](const Request&) {
    return Reply::raw(200, std::string(reinterpret_cast<const char*>(kLogoPng), sizeof(kLogoPng)), "image/png");
  });
}

}  // namespace devserver
