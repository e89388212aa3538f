/*
 * Holds the lookups over the demo store's tenants, users and registrations, the test shortcuts
 * that change them under StoreState's write lock, and the seed that fills a new store. Each lookup
 * is a linear scan that returns a pointer into a vector. That pointer stays usable only while the
 * vector is not resized, and across threads only inside a read or write lambda. The const
 * overloads reuse the non-const ones through const_cast.
 */
#include "store_state.h"

#include <algorithm>

namespace devserver {

Json OutletRecord::toJson() const {
  return Json{{"id", id},           {"tenant_id", tenantId}, {"name", name},         {"code", code},
              {"address", address}, {"phone", phone},        {"is_active", isActive}};
}

TenantRecord* StoreData::tenant(const std::string& slug) {
  for (auto& t : tenants) {
    if (t.slug == slug) return &t;
  }
  return nullptr;
}

const TenantRecord* StoreData::tenant(const std::string& slug) const {
  return const_cast<StoreData*>(this)->tenant(slug);
}

UserRecord* StoreData::user(int id) {
  for (auto& u : users) {
    if (u.id == id) return &u;
  }
  return nullptr;
}

const UserRecord* StoreData::user(int id) const { return const_cast<StoreData*>(this)->user(id); }

UserRecord* StoreData::userByEmail(const std::string& email) {
  // Emails compare case-insensitively, byte by byte, so an address typed in capitals finds the
  // seeded lowercase one.
  const auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  const std::string wanted = lower(email);
  for (auto& u : users) {
    if (lower(u.email) == wanted) return &u;
  }
  return nullptr;
}

RegistrationRecord* StoreData::registrationByToken(const std::string& token) {
  // An empty token never matches, not even a registration whose token is also empty.
  if (token.empty()) return nullptr;
  for (auto& r : registrations) {
    if (r.token == token) return &r;
  }
  return nullptr;
}

std::vector<std::string> StoreData::modulesOf(const UserRecord& user) const {
  // A set override wins even when it is an empty list, which leaves this user with no modules.
  if (user.modules) return *user.modules;
  const auto* t = tenant(user.tenantSlug);
  return t ? t->modules : std::vector<std::string>{};
}

std::vector<OutletRecord> StoreData::outletsOf(const UserRecord& user) const {
  std::vector<OutletRecord> out;
  const auto* t = tenant(user.tenantSlug);
  if (!t) return out;
  for (const auto& o : t->outlets) {
    // An empty outletIds grants every outlet of the tenant. Otherwise only listed ids that exist
    // in the tenant come back, in the tenant's own order.
    if (user.outletIds.empty() || std::find(user.outletIds.begin(), user.outletIds.end(), o.id) != user.outletIds.end()) {
      out.push_back(o);
    }
  }
  return out;
}

StoreState::StoreState() { demo::seed(data_); }

void StoreState::setUserPermissions(const std::string& email, std::vector<std::string> permissions) {
  write([&](StoreData& d) {
    // An unknown email is ignored without error, and setTenantModules treats an unknown slug the
    // same way.
    if (auto* u = d.userByEmail(email)) u->permissions = std::move(permissions);
  });
}

void StoreState::setUserModules(const std::string& email, std::vector<std::string> modules) {
  write([&](StoreData& d) {
    if (auto* u = d.userByEmail(email)) u->modules = std::move(modules);
  });
}

void StoreState::setTenantModules(const std::string& slug, std::vector<std::string> modules) {
  write([&](StoreData& d) {
    if (auto* t = d.tenant(slug)) t->modules = std::move(modules);
  });
}

void StoreState::setAppVersion(AppVersionPolicy policy) {
  write([&](StoreData& d) { d.appVersion = std::move(policy); });
}

bool StoreState::setRegistrationStatus(const std::string& token, std::string status, std::string rejectionReason) {
  return write([&](StoreData& d) {
    auto* r = d.registrationByToken(token);
    // Only this shortcut reports a missing target; the other setters return nothing.
    if (!r) return false;
    r->status = std::move(status);
    r->rejectionReason = std::move(rejectionReason);
    return true;
  });
}

namespace demo {

// Fills two tenants and three users. The vectors are assigned outright, so seeding replaces what
// was there instead of appending.
void seed(StoreData& data) {
  TenantRecord kopi;
  kopi.id = 1;
  kopi.slug = kOwnerSlug;
  kopi.name = "Kopi Senja";
  kopi.address = "Jl. Braga No. 12, Bandung";
  kopi.phone = "081234567890";
  kopi.email = "halo@kopisenja.test";
  // Every optional module, so each settings entry of the demo shows.
  kopi.modules = {"loyalty", "kitchen", "laundry"};
  kopi.businessType = "product";
  kopi.productType = "fnb";
  kopi.createdAt = "2026-01-05T08:00:00.000000Z";
  kopi.updatedAt = "2026-11-20T10:30:00.000000Z";
  // Outlet ids 1 and 2 belong to this tenant and id 3 to the second tenant, each with its tenant's
  // id in tenantId.
  kopi.outlets = {
      OutletRecord{kMainOutletId, 1, "Kopi Senja Pusat", "KS-01", "Jl. Braga No. 12, Bandung", "081234567890", true},
      OutletRecord{kBranchOutletId, 1, "Kopi Senja Cabang Dago", "KS-02", "Jl. Ir. H. Juanda No. 88, Bandung",
                   "081234567891", true},
  };

  TenantRecord laundry;
  laundry.id = 2;
  laundry.slug = kLaundrySlug;
  laundry.name = "Laundry Bersih";
  laundry.address = "Jl. Kaliurang Km 5, Yogyakarta";
  laundry.phone = "082111222333";
  laundry.email = "halo@laundrybersih.test";
  laundry.modules = {"laundry"};
  laundry.businessType = "service";
  laundry.productType = "laundry";
  laundry.createdAt = "2026-03-01T08:00:00.000000Z";
  laundry.updatedAt = "2026-03-01T08:00:00.000000Z";
  laundry.outlets = {
      OutletRecord{3, 2, "Laundry Bersih Kaliurang", "LB-01", "Jl. Kaliurang Km 5, Yogyakarta", "082111222333", true}};

  data.tenants = {kopi, laundry};

  UserRecord owner;
  owner.id = kOwnerUserId;
  owner.tenantSlug = kOwnerSlug;
  owner.name = "Rina Senja";
  owner.email = kOwnerEmail;
  owner.password = kOwnerPassword;
  owner.role = "super_admin";
  // outletIds stays empty, so outletsOf gives this owner every outlet of the tenant.
  owner.permissions = {"pos",           "sales",         "finance_income", "finance_expense",
                       "sales_summary", "reports_sales", "loyalty"};

  UserRecord cashier;
  cashier.id = kCashierUserId;
  cashier.tenantSlug = kOwnerSlug;
  cashier.name = "Budi Kasir";
  cashier.email = kCashierEmail;
  cashier.password = kCashierPassword;
  cashier.role = "cashier";
  cashier.outletId = kMainOutletId;
  // The cashier is held to the main outlet, both as the default outletId and as the only entry
  // outletsOf accepts.
  cashier.outletIds = {kMainOutletId};
  cashier.permissions = {"pos", "sales"};

  UserRecord laundryOwner;
  laundryOwner.id = kLaundryOwnerUserId;
  laundryOwner.tenantSlug = kLaundrySlug;
  laundryOwner.name = "Sari Bersih";
  laundryOwner.email = kLaundryOwnerEmail;
  laundryOwner.password = kLaundryOwnerPassword;
  laundryOwner.role = "super_admin";
  // This default outlet is the one outlet seeded for the laundry tenant. outletIds stays empty, so
  // outletsOf still returns all of that tenant's outlets.
  laundryOwner.outletId = 3;
  laundryOwner.permissions = {"pos", "sales", "finance_income", "finance_expense", "sales_summary", "reports_sales"};

  data.users = {owner, cashier, laundryOwner};
}

}  // namespace demo

}  // namespace devserver
