#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

#include <string>

#include "dev_server.h"

// The stand-in back office started in-process with a demo session signed in
// as the program leaves it after a sign-in (tokens in memory, slug and outlet
// in a throw-away preferences file, the shared client built for the tenant).
// For the benchmarks that talk to the server through our services and
// compare with a bare network manager.
class SignedInStandIn {
 public:
  explicit SignedInStandIn(int userId = devserver::demo::kOwnerUserId, const char* slug = devserver::demo::kOwnerSlug,
                           int outletId = devserver::demo::kMainOutletId);
  ~SignedInStandIn();
  SignedInStandIn(const SignedInStandIn&) = delete;
  SignedInStandIn& operator=(const SignedInStandIn&) = delete;

  // A request for `path` under the tenant's API, headed as our client heads
  // it (JSON, the bearer), for the bare side of a pair.
  QNetworkRequest bareRequest(const QString& path) const;

  devserver::DevServer server;
  std::string slug;
  QByteArray accessToken;
};
