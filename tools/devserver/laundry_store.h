#pragma once

#include <map>
#include <string>
#include <vector>

#include "store_state.h"

// The laundry data of one tenant in the stand-in: the service catalogue and
// the orders. Kept in a StoreData extension slot; reach it only inside
// StoreState::write.
namespace devserver {

struct LaundryTenant {
  std::vector<Json> services;  // as "/services" answers them
  std::vector<Json> orders;    // as "/laundry/orders" answers them, oldest first
  int nextOrderId = 1;
};

struct LaundryData {
  std::map<std::string, LaundryTenant> tenants;
};

// The tenant's laundry data, seeded with services and one order in every
// status for the laundry demo tenant (other tenants start empty).
LaundryTenant& laundryTenant(StoreData& data, const std::string& slug);

// "2026-12-15T08:30:00.000000Z" for now minus `secondsAgo`.
std::string laundryIsoAgo(long long secondsAgo);

}  // namespace devserver
