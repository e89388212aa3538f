/*
 * Registers every route file's routes on one server, one group after another. Registering the
 * sales history routes also seeds the demo week of sales.
 */
#include "route_files.h"

namespace devserver {

void registerAllRoutes(DevServer& server) {
  registerAuthRoutes(server);
  registerTenantRoutes(server);
  registerRegistrationRoutes(server);
  registerAppVersionRoutes(server);
  registerCatalogueRoutes(server);
  registerSalesRoutes(server);
  registerCustomerRoutes(server);
  registerSettingsRoutes(server);
  registerReceiptSettingsRoutes(server);
  registerShellRoutes(server);
  registerLaundryRoutes(server);
  registerSalesHistoryRoutes(server);
  registerFinanceRoutes(server);
  registerCatalogueImageRoutes(server);
}

}  // namespace devserver
