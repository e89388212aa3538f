#pragma once

#include <string>

// What the main shell and its settings tab read besides sign-in and the
// tenant: the count of pending reward claims and a store logo image.
namespace devserver {

class DevServer;

// Pending reward claims of one tenant (the seeded "kopi-senja" has 3).
void setPendingClaimCount(DevServer& server, const std::string& slug, int count);
int pendingClaimCount(DevServer& server, const std::string& slug);

// The unscoped path of a small PNG the stand-in serves as a store logo.
inline constexpr const char* kStoreLogoPath = "/public/store-logo.png";

}  // namespace devserver
