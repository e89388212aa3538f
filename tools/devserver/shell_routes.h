#pragma once

#include <string>

// What the main shell and its settings tab need of the stand-in beyond the
// routes of the other files: a store logo image, and a way for tests to set
// the number of pending reward claims.
namespace devserver {

class DevServer;

// Pending reward claims of one tenant (the seeded "kopi-senja" has 3): adds
// copies of a pending claim or removes the newest pending ones.
void setPendingClaimCount(DevServer& server, const std::string& slug, int count);
int pendingClaimCount(DevServer& server, const std::string& slug);

// The unscoped path of a small PNG the stand-in serves as a store logo.
inline constexpr const char* kStoreLogoPath = "/public/store-logo.png";

}  // namespace devserver
