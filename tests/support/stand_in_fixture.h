#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include "dev_server.h"

// The stand-in back office started in-process, a session signed in as a demo
// user (tokens issued directly, no sign-in request) and the shared client
// built for the demo tenant. For service and screen tests that talk to the
// server through ApiService.
class StandInFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the session with a fresh token pair of `userId` in `slug`,
  // stores "owner_slug" and "outlet_id" (when given) and rebuilds the client.
  void signInAs(int userId = devserver::demo::kOwnerUserId, const char* slug = devserver::demo::kOwnerSlug,
                std::optional<int> outletId = devserver::demo::kMainOutletId);
  // Rebuilds the shared client with a short time-out (for stall tests).
  void useClientTimeout(std::chrono::milliseconds timeout);

  // Diagnostic lines printed since the fixture started (or since clearLog).
  QStringList log() const;
  void clearLog();

  devserver::DevServer server;
  std::string slug;
};
