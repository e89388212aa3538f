/*
 * Lets tests steer a tenant's pending reward claims, and serves a fixed PNG as the store logo.
 * Both claim helpers hold the store's write lock for their whole pass, so counting, trimming and
 * padding all see one consistent list.
 */
#include "shell_routes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "dev_server.h"
#include "pos_store.h"
#include "route_files.h"

namespace devserver {

namespace {

// An 8 by 8 indigo square.
constexpr unsigned char kLogoPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x48, 0x4e, 0xfb, 0x88, 0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0x09, 0xcd, 0x6e,
    0x81, 0xd3, 0xa4, 0xa7, 0xfa, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

void setPendingClaimCount(DevServer& server, const std::string& slug, int count) {
  server.state().write([&](StoreData& d) {
    std::vector<Json>& claims = posTenant(d, slug).redemptions;
    long long nextId = 1;
    std::optional<Json> sample;
    int pending = 0;
    for (const Json& claim : claims) {
      // Ids of added claims continue past the largest existing id, so with ids 1, 2 and 5 the
      // first added claim gets 6.
      nextId = std::max(nextId, claim.value("id", 0LL) + 1);
      if (claim.value("status", "") == "pending") {
        ++pending;
        // The first pending claim in list order becomes the template for every added one.
        if (!sample) sample = claim;
      }
    }
    // Too many: the newest pending claims go first.
    for (auto it = claims.end(); pending > count && it != claims.begin();) {
      --it;
      if (it->value("status", "") == "pending") {
        // erase returns the element after the removed one, so the next --it lands on the claim
        // before it. With 3 pending and count 1, the last two pending claims are removed.
        it = claims.erase(it);
        --pending;
      }
    }
    // A zero or negative count ends with no pending claims and adds none.
    for (; pending < count; ++pending) {
      Json claim = sample.value_or(
          Json{{"customer_id", 1}, {"outlet_id", demo::kMainOutletId}, {"points_used", 50}, {"redeemed_at", nullptr}});
      claim["id"] = nextId++;
      claim["status"] = "pending";
      claims.push_back(std::move(claim));
    }
  });
}

int pendingClaimCount(DevServer& server, const std::string& slug) {
  return server.state().write([&](StoreData& d) {
    int pending = 0;
    for (const Json& claim : posTenant(d, slug).redemptions) pending += claim.value("status", "") == "pending" ? 1 : 0;
    return pending;
  });
}

void registerShellRoutes(DevServer& server) {
  server.route("GET", kStoreLogoPath, Scope::Unscoped, [](const Request&) {
    return Reply::raw(200, std::string(reinterpret_cast<const char*>(kLogoPng), sizeof(kLogoPng)), "image/png");
  });
}

}  // namespace devserver
