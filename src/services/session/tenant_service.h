#pragma once

#include <QCoroTask>

#include "models/tenant.h"
#include "models/user.h"
#include "services/http/http_types.h"

// The tenant record and the signed-in user's profile, over the shared client.
// Every failure reaches the caller as an HttpError: the client's own
// unchanged, anything else as a bad-response error whose text begins
// "Failed to parse"; never a partial record.
class TenantService {
 public:
  QCoro::Task<Tenant> getTenant();
  // Also rewrites the stored permissions when the reply lists them.
  QCoro::Task<User> getProfile();

  // What each call does with a reply, apart from sending the request.
  static Tenant readTenant(const HttpResponse& reply);
  static QCoro::Task<User> readProfile(HttpResponse reply);
};
