#include "route_files.h"

namespace devserver {

void registerAllRoutes(DevServer& server) {
  registerAuthRoutes(server);
  registerTenantRoutes(server);
  registerRegistrationRoutes(server);
  registerAppVersionRoutes(server);
  registerShellRoutes(server);
}

}  // namespace devserver
