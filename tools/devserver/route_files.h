#pragma once

// Every route file of the stand-in. Add one declaration here and one call in
// registerAllRoutes (route_files.cpp) per new file.
namespace devserver {

class DevServer;

void registerAllRoutes(DevServer& server);

void registerAuthRoutes(DevServer& server);             // sign-in, refresh, outlet switch, profile
void registerTenantRoutes(DevServer& server);           // "/tenant"
void registerRegistrationRoutes(DevServer& server);     // owner self-registration and its status
void registerAppVersionRoutes(DevServer& server);       // "/public/app-version"
void registerCatalogueRoutes(DevServer& server);        // products, categories, add-on groups, stock
void registerSalesRoutes(DevServer& server);            // sales and open bills
void registerCustomerRoutes(DevServer& server);         // customers, payment methods, loyalty
void registerSettingsRoutes(DevServer& server);         // "/pos-settings"
void registerReceiptSettingsRoutes(DevServer& server);  // "/receipt-settings"
void registerShellRoutes(DevServer& server);            // a store logo image
void registerLaundryRoutes(DevServer& server);          // laundry services, orders and report
void registerSalesHistoryRoutes(DevServer& server);     // the sales list by Jakarta day, and a demo week of sales
void registerFinanceRoutes(DevServer& server);          // the cash book: entries, totals, categories
void registerCatalogueImageRoutes(DevServer& server);   // product pictures (one link broken)

}  // namespace devserver
