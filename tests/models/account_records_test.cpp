/*
 * Tests the fromJson readers of the account records: User, Outlet, Tenant, AuthResponse and the
 * registration results. Most fields follow one policy: a wrong JSON type throws JsonReadError
 * naming the key's path, such as outlets[1] or user.outlet_id, while null or absent keys fall back
 * to defaults. Some text fields instead accept any JSON value and keep its text form. Tenant drops
 * an unreadable date rather than failing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "models/auth_response.h"
#include "models/outlet.h"
#include "models/registration_pending_result.h"
#include "models/registration_status.h"
#include "models/tenant.h"
#include "models/user.h"

namespace {

// Reads `json` with `read`; returns the failing key, or "" when it read.
template <typename Read>
std::string failingKey(const char* json, Read read) {
  // Only JsonReadError is caught. Any other exception escapes and fails the test.
  try {
    read(Json::parse(json));
    return "";
  } catch (const JsonReadError& e) {
    return e.key();
  }
}

TEST(AccountRecordsTest, UserReadsEveryKindAndDefaults) {
  const User full = User::fromJson(Json::parse(R"({
    "id": 7, "is_active": false, "outlet_id": 3, "name": "Sari", "email": "sari@toko.id", "role": "cashier",
    "outlets": [{"id": 3, "tenant_id": 1, "name": "Pusat", "code": "P1", "address": "Jl. Mawar", "phone": "0812",
                 "is_active": false},
                {"id": 4}]
  })"));
  EXPECT_EQ(full.outletId, 3);
  EXPECT_EQ(full.name, "Sari");
  EXPECT_EQ(full.email, "sari@toko.id");
  EXPECT_EQ(full.role, "cashier");
  ASSERT_EQ(full.outlets.size(), 2);
  EXPECT_EQ(full.outlets[0], (Outlet{3, "Pusat", "P1", "Jl. Mawar", false}));
  // An outlet with only an id gets empty texts and is active by default.
  EXPECT_EQ(full.outlets[1], (Outlet{4, "", "", "", true}));

  // Null counts as absent for every key, giving a default User with no outlet id.
  const User empty = User::fromJson(
      Json::parse(R"({"outlet_id": null, "name": null, "outlets": null, "id": null, "is_active": null})"));
  EXPECT_EQ(empty, User{});
  EXPECT_FALSE(empty.outletId.has_value());
}

// Keys a record does not keep (the unkept cases) are still type-checked. A real such as 3.0 is not
// accepted where an integer id is expected.
TEST(AccountRecordsTest, WrongTypesFailTheWholeReadNamingTheKey) {
  auto user = [](const Json& j) { return User::fromJson(j); };
  auto tenant = [](const Json& j) { return Tenant::fromJson(j); };
  auto auth = [](const Json& j) { return AuthResponse::fromJson(j); };
  struct Case {
    const char* name;
    const char* json;
    std::function<void(const Json&)> read;
    const char* key;
  } cases[] = {
      {"outlet id as text", R"({"outlet_id": "3"})", user, "outlet_id"},
      {"outlet id as a real", R"({"outlet_id": 3.0})", user, "outlet_id"},
      {"name as a number", R"({"name": 5})", user, "name"},
      {"unkept id as text", R"({"id": "7"})", user, "id"},
      {"unkept is_active as 1", R"({"is_active": 1})", user, "is_active"},
      {"outlets not a list", R"({"outlets": {"id": 1}})", user, "outlets"},
      {"outlet element not an object", R"({"outlets": [{"id": 1}, 2]})", user, "outlets[1]"},
      {"outlet id a real", R"({"outlets": [{"id": 1.5}]})", user, "outlets[0].id"},
      {"outlet unkept tenant_id as text", R"({"outlets": [{"tenant_id": "1"}]})", user, "outlets[0].tenant_id"},
      {"outlet unkept phone as a number", R"({"outlets": [{"phone": 812}]})", user, "outlets[0].phone"},
      {"tenant created_at a number", R"({"created_at": 1700000000})", tenant, "created_at"},
      {"tenant is_active a text", R"({"is_active": "true"})", tenant, "is_active"},
      {"tenant outlets element", R"({"outlets": [{"name": 1}]})", tenant, "outlets[0].name"},
      {"auth without user", R"({"access_token": "a"})", auth, "user"},
      {"auth user not an object", R"({"user": "sari"})", auth, "user"},
      {"auth user field", R"({"user": {"outlet_id": "3"}})", auth, "user.outlet_id"},
      {"auth token a number", R"({"user": {}, "access_token": 5})", auth, "access_token"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failingKey(c.json, c.read), c.key);
  }
}

// A created_at text that is not a date is skipped, although a numeric created_at fails the read.
TEST(AccountRecordsTest, TenantKeepsItsFieldsAndSkipsUnreadableDates) {
  const Tenant t = Tenant::fromJson(Json::parse(R"({
    "id": 1, "name": "Kopi Senja", "slug": "kopi-senja", "logo": "storage/logo.png", "address": "Jl. Melati",
    "phone": "021", "email": "halo@kopi.id", "is_active": false, "created_at": "not a date",
    "updated_at": "2024-03-05T10:00:00Z", "outlets": [{"id": 2, "name": "Cabang"}]
  })"));
  EXPECT_EQ(t.name, "Kopi Senja");
  EXPECT_EQ(t.slug, "kopi-senja");
  EXPECT_EQ(t.logo, "storage/logo.png");
  EXPECT_EQ(t.address, "Jl. Melati");
  EXPECT_EQ(t.phone, "021");
  EXPECT_EQ(t.email, "halo@kopi.id");
  EXPECT_FALSE(t.isActive);
  ASSERT_EQ(t.outlets.size(), 1);
  EXPECT_EQ(t.outlets[0].name, "Cabang");
  // A missing is_active defaults to true.
  EXPECT_TRUE(Tenant::fromJson(Json::object()).isActive);
}

TEST(AccountRecordsTest, AuthResponseListsAndAnyTextFields) {
  struct Case {
    const char* name;
    const char* extra;
    QStringList modules;
    QString businessType;
  } cases[] = {
      {"a text is not a list", R"("modules": "kitchen")", {}, ""},
      {"list elements in text form", R"("modules": ["kitchen", 5, true, null])", {"kitchen", "5", "true", "null"}, ""},
      {"an object is not a list", R"("modules": {"a": 1})", {}, ""},
      {"business type as a number", R"("business_type": 1)", {}, "1"},
      {"business type as a bool", R"("business_type": false)", {}, "false"},
      {"business type as an object", R"("business_type": {"k": "v"})", {}, R"({"k":"v"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is spliced into an object with an empty user, because AuthResponse fails without
    // one.
    const auto r = AuthResponse::fromJson(Json::parse(std::string(R"({"user": {}, )") + c.extra + "}"));
    EXPECT_EQ(r.modules, c.modules);
    EXPECT_EQ(r.businessType, c.businessType);
  }

  const auto r = AuthResponse::fromJson(Json::parse(R"({
    "user": {"name": "Sari"}, "access_token": "at", "refresh_token": "rt", "slug": "kopi-senja",
    "permissions": ["pos", 2], "product_type": "fnb"
  })"));
  EXPECT_EQ(r.user.name, "Sari");
  EXPECT_EQ(r.accessToken, "at");
  EXPECT_EQ(r.refreshToken, "rt");
  EXPECT_EQ(r.slug, "kopi-senja");
  EXPECT_EQ(r.permissions, (QStringList{"pos", "2"}));
  EXPECT_EQ(r.productType, "fnb");
}

TEST(AccountRecordsTest, RegistrationRecordsTakeAnyValueAsText) {
  const auto pending = RegistrationPendingResult::fromJson(Json::parse(R"({
    "registration_no": 1001, "token": "tok", "business_name": "Laundry Bersih", "slug": null,
    "status": "pending", "message": "Menunggu", "status_url": 5, "whatsapp_url": ["x"]
  })"));
  // A numeric registration_no becomes "1001" and a null slug becomes empty. Extra keys of odd
  // types are ignored.
  EXPECT_EQ(pending, (RegistrationPendingResult{"1001", "tok", "Laundry Bersih", "", "pending", "Menunggu"}));

  struct Case {
    const char* json;
    std::optional<QString> reason;
    bool pending;
  } cases[] = {
      {R"({"status": "PENDING", "rejection_reason": "   "})", std::nullopt, true},
      {R"({"status": "rejected", "rejection_reason": "  Data tidak lengkap "})", QString("Data tidak lengkap"), false},
      {R"({"status": "rejected", "rejection_reason": 404})", QString("404"), false},
      {R"({"status": null, "rejection_reason": null, "owner_slug": 3, "phone": {}})", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto s = RegistrationStatus::fromJson(Json::parse(c.json));
    EXPECT_EQ(s.rejectionReason, c.reason);
    EXPECT_EQ(s.isPending(), c.pending);
  }
  // A numeric contact is kept as its digits in text form.
  EXPECT_EQ(RegistrationStatus::fromJson(Json::parse(R"({"whatsapp_contact": 62812})")).whatsappContact, "62812");
}

}  // namespace
