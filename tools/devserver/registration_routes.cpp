/*
 * Handles owner self-registration. The register route checks the business name, slug format and
 * uniqueness, email format and uniqueness, password length and phone format. It then appends a
 * RegistrationRecord with a sequential number and a random token. The status route looks an
 * application up by that token. Both routes do their checks and changes inside one
 * StoreState::write call, so the uniqueness checks and the append see the same store.
 */
#include <cstdio>
#include <regex>

#include "dev_server.h"
#include "route_files.h"
#include "route_helpers.h"

// Owner self-registration: an application waits for review on the server
// side; its token lets the applicant ask for the review status.
namespace devserver {

namespace {

const std::regex& slugPattern() {
  // Lowercase letters and digits in groups joined by single hyphens: "toko-abc" passes, while
  // "-toko", "toko-" and "toko--abc" fail.
  static const std::regex pattern("^[a-z0-9]+(?:-[a-z0-9]+)*$");
  return pattern;
}

const std::regex& emailPattern() {
  static const std::regex pattern(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  return pattern;
}

const std::regex& phonePattern() {
  // An optional leading plus, then 8 to 15 digits and nothing else, so spaces or dashes fail.
  static const std::regex pattern(R"(^\+?[0-9]{8,15}$)");
  return pattern;
}

Reply registerOwner(DevServer& server, const Request& req) {
  const auto businessName = bodyText(req, "business_name");
  const auto slug = bodyText(req, "slug");
  const auto ownerName = bodyText(req, "owner_name");
  const auto email = bodyText(req, "admin_email");
  const auto phone = bodyText(req, "phone");
  const auto address = bodyText(req, "address");
  std::optional<std::string> password;
  // The password is read from the JSON body directly rather than through bodyText, and only its
  // presence and length are checked.
  if (req.bodyIsJson && req.json.is_object() && req.json.contains("admin_password") &&
      req.json["admin_password"].is_string()) {
    password = req.json["admin_password"].get<std::string>();
  }

  return server.state().write([&](StoreData& d) {
    Json errors = Json::object();
    // Collects error texts per field. The else-if chains give each field at most one text, and
    // Reply::validation reports the first field added, so a missing business name is reported
    // before any other field.
    const auto add = [&](const char* field, const char* text) {
      if (!errors.contains(field)) errors[field] = Json::array();
      errors[field].push_back(text);
    };
    if (!businessName) add("business_name", "Nama usaha wajib diisi.");
    if (!slug) {
      add("slug", "Slug wajib diisi.");
    } else if (slug->size() < 2 || slug->size() > 50) {
      add("slug", "Slug harus 2 sampai 50 karakter.");
    } else if (!std::regex_match(*slug, slugPattern())) {
      add("slug", "Slug hanya boleh huruf kecil, angka, dan tanda hubung.");
    } else {
      // A slug counts as taken by an existing tenant, or by an application in any status other
      // than rejected or expired, so only a rejected or expired application frees it.
      const bool taken = d.tenant(*slug) != nullptr ||
                         std::any_of(d.registrations.begin(), d.registrations.end(), [&](const RegistrationRecord& r) {
                           return r.slug == *slug && r.status != "rejected" && r.status != "expired";
                         });
      if (taken) add("slug", "Slug sudah digunakan.");
    }
    if (!ownerName) add("owner_name", "Nama pemilik wajib diisi.");
    if (!email) {
      add("admin_email", "Email wajib diisi.");
    } else if (!std::regex_match(*email, emailPattern())) {
      add("admin_email", "Format email tidak valid.");
    } else if (d.userByEmail(*email)) {
      add("admin_email", "Email sudah terdaftar.");
    }
    if (!password || password->empty()) {
      add("admin_password", "Password wajib diisi.");
    } else if (password->size() < 8) {
      add("admin_password", "Password minimal 8 karakter.");
    }
    if (!phone) {
      add("phone", "Nomor WhatsApp wajib diisi.");
    } else if (!std::regex_match(*phone, phonePattern())) {
      add("phone", "Nomor WhatsApp tidak valid.");
    }
    if (!errors.empty()) return Reply::validation(errors);

    RegistrationRecord record;
    char number[32];
    // The number follows the count of stored applications: with 3 stored, the next is REG-00004.
    std::snprintf(number, sizeof number, "REG-%05zu", d.registrations.size() + 1);
    record.registrationNo = number;
    record.token = randomHex();
    record.businessName = *businessName;
    record.slug = *slug;
    record.ownerName = *ownerName;
    record.adminEmail = *email;
    record.phone = *phone;
    record.address = address.value_or("");
    d.registrations.push_back(record);

    const std::string message = "Pendaftaran diterima dan sedang ditinjau. Kami akan menghubungi Anda lewat WhatsApp.";
    // The status field is the record's initial status, as nothing here sets it. status_url points
    // at the status route with the same token.
    return Reply::json(201, Json{{"success", true},
                                 {"message", message},
                                 {"data",
                                  {{"registration_no", record.registrationNo},
                                   {"token", record.token},
                                   {"business_name", record.businessName},
                                   {"slug", record.slug},
                                   {"status", record.status},
                                   {"message", message},
                                   {"status_url", "/api/v1/owner-registration/status?token=" + record.token},
                                   {"whatsapp_url", "https://wa.me/" + d.whatsappContact}}}});
  });
}

Reply registrationStatus(DevServer& server, const Request& req) {
  const auto token = req.queryValue("token");
  // An empty or blank token is refused with 422 before the store is touched, and the lookup below
  // uses the same trimmed token.
  if (!token || trimmed(*token).empty()) {
    return Reply::validation(Json{{"token", Json::array({"Token wajib diisi."})}});
  }
  return server.state().write([&](StoreData& d) {
    const auto* r = d.registrationByToken(trimmed(*token));
    if (!r) return Reply::message(404, "Pendaftaran tidak ditemukan.");
    // An empty rejection reason answers null, and owner_slug is given only once the status is
    // approved.
    return Reply::json(
        200, Json{{"success", true},
                  {"data",
                   {{"registration_no", r->registrationNo},
                    {"business_name", r->businessName},
                    {"slug", r->slug},
                    {"owner_name", r->ownerName},
                    {"admin_email", r->adminEmail},
                    {"phone", r->phone},
                    {"status", r->status},
                    {"rejection_reason", r->rejectionReason.empty() ? Json(nullptr) : Json(r->rejectionReason)},
                    {"owner_slug", r->status == "approved" ? Json(r->slug) : Json(nullptr)},
                    {"whatsapp_contact", d.whatsappContact},
                    {"whatsapp_message", "Halo, saya ingin menanyakan pendaftaran " + r->registrationNo}}}});
  });
}

}  // namespace

void registerRegistrationRoutes(DevServer& server) {
  server.route("POST", "/owner-registration/register", Scope::Unscoped,
               [&server](const Request& req) { return registerOwner(server, req); });
  server.route("GET", "/owner-registration/status", Scope::Unscoped,
               [&server](const Request& req) { return registrationStatus(server, req); });
}

}  // namespace devserver
