#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace devserver {

using Json = nlohmann::ordered_json;

struct OutletRecord {
  int id = 0;
  int tenantId = 0;
  std::string name;
  std::string code;
  std::string address;
  std::string phone;
  bool isActive = true;

  Json toJson() const;
};

struct UserRecord {
  int id = 0;
  std::string tenantSlug;
  std::string name;
  std::string email;
  std::string password;  // demo data only: kept in the clear on purpose
  std::string role;      // "super_admin", "admin_outlet", "cashier"
  std::optional<int> outletId;
  std::vector<int> outletIds;  // outlets the user may work in; empty = every outlet of the tenant
  std::vector<std::string> permissions;
  // Replaces the tenant's modules in this user's answers when set.
  std::optional<std::vector<std::string>> modules;
  bool isActive = true;
};

struct TenantRecord {
  int id = 0;
  std::string slug;
  std::string name;
  std::string logo;
  std::string address;
  std::string phone;
  std::string email;
  bool isActive = true;
  std::vector<std::string> modules;
  std::string businessType;  // "product", "service"
  std::string productType;   // "fnb", "retail", "laundry"
  std::vector<OutletRecord> outlets;
  std::string createdAt;
  std::string updatedAt;
};

struct RegistrationRecord {
  std::string registrationNo;
  std::string token;
  std::string businessName;
  std::string slug;
  std::string ownerName;
  std::string adminEmail;
  std::string phone;
  std::string address;
  std::string status = "pending";  // "pending", "approved", "rejected", "expired"
  std::string rejectionReason;
};

// What GET "/public/app-version" answers: builds below `minimumBuild` must
// update, builds below `latestBuild` may. `dataOverride` replaces the whole
// "data" value when set (tests script odd answers with it).
struct AppVersionPolicy {
  std::string latestVersion = "1.0.0";
  long long latestBuild = 1;
  long long minimumBuild = 0;
  std::string storeUrl;
  std::string updateMessage;
  std::string releaseNotes;
  std::optional<Json> dataOverride;
};

// The demo data. Route files that need data of their own keep it in an
// extension slot (`ext<T>()`) instead of adding fields here.
struct StoreData {
  std::vector<TenantRecord> tenants;
  std::vector<UserRecord> users;
  std::vector<RegistrationRecord> registrations;
  AppVersionPolicy appVersion;
  std::string whatsappContact = "6281200000000";

  TenantRecord* tenant(const std::string& slug);
  const TenantRecord* tenant(const std::string& slug) const;
  UserRecord* user(int id);
  const UserRecord* user(int id) const;
  UserRecord* userByEmail(const std::string& email);
  RegistrationRecord* registrationByToken(const std::string& token);
  // The modules that apply to `user` (its own list, else its tenant's).
  std::vector<std::string> modulesOf(const UserRecord& user) const;
  // The outlets `user` may work in.
  std::vector<OutletRecord> outletsOf(const UserRecord& user) const;

  // A slot of any default-constructible type, made on first use.
  template <class T>
  T& ext() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
};

// The demo data behind one mutex. Route handlers run on the server's worker
// threads, so every access goes through read() or write(). The mutex is not
// recursive: never call read/write from inside a read/write lambda.
class StoreState {
 public:
  StoreState();

  template <class F>
  auto read(F&& f) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::forward<F>(f)(static_cast<const StoreData&>(data_));
  }
  template <class F>
  auto write(F&& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::forward<F>(f)(data_);
  }

  // Shortcuts for tests.
  void setUserPermissions(const std::string& email, std::vector<std::string> permissions);
  void setUserModules(const std::string& email, std::vector<std::string> modules);
  void setTenantModules(const std::string& slug, std::vector<std::string> modules);
  void setAppVersion(AppVersionPolicy policy);
  // Sets the status (and reason) of the registration with this token; false when unknown.
  bool setRegistrationStatus(const std::string& token, std::string status, std::string rejectionReason = {});

 private:
  mutable std::mutex mutex_;
  StoreData data_;
};

// The seeded demo tenants, outlets and accounts.
namespace demo {
inline constexpr const char* kOwnerSlug = "kopi-senja";
inline constexpr const char* kLaundrySlug = "laundry-bersih";
// Demo-only accounts of the local stand-in; these passwords exist nowhere
// else and guard nothing but seeded sample data.
inline constexpr const char* kOwnerEmail = "owner@kopisenja.test";
inline constexpr const char* kOwnerPassword = "demo-owner-123";
inline constexpr const char* kCashierEmail = "kasir@kopisenja.test";
inline constexpr const char* kCashierPassword = "demo-kasir-123";
inline constexpr const char* kLaundryOwnerEmail = "owner@laundrybersih.test";
inline constexpr const char* kLaundryOwnerPassword = "demo-laundry-123";
inline constexpr int kOwnerUserId = 1;
inline constexpr int kCashierUserId = 2;
inline constexpr int kLaundryOwnerUserId = 3;
inline constexpr int kMainOutletId = 1;
inline constexpr int kBranchOutletId = 2;

void seed(StoreData& data);
}  // namespace demo

}  // namespace devserver
