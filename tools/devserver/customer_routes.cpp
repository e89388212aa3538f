/*
 * Registers the owner-scoped customer, payment-method and loyalty routes, all reaching the
 * tenant's data through posTenant under the store's write access. The list routes filter in store
 * order, count every match in total and return at most per_page rows, always as page 1. Customer
 * creation and the redemption status change alter the tenant's data. The status change is also
 * wrapped in the server's idempotency guard.
 */
#include <algorithm>
#include <cctype>

#include "dev_server.h"
#include "pos_store.h"
#include "route_files.h"
#include "route_helpers.h"

// Customers, payment methods and the loyalty programme (settings, vouchers,
// reward claims).
namespace devserver {

namespace {

// A case-insensitive substring test that is false for missing or non-string fields, so a customer
// without a phone just fails that half of the search. The needle must already be lower-case.
bool contains(const Json& value, const std::string& needle) {
  return value.is_string() && lower(value.get<std::string>()).find(needle) != std::string::npos;
}

}  // namespace

void registerCustomerRoutes(DevServer& server) {
  server.route("GET", "/customers", Scope::Owner, [&server](const Request& req) {
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 100);
    const std::string search = lower(trimmed(req.queryValue("search").value_or("")));
    return server.state().write([&](StoreData& d) {
      Json rows = Json::array();
      long long total = 0;
      for (const auto& c : posTenant(d, req.slug).customers) {
        if (!search.empty() && !contains(c["name"], search) && !contains(c["phone"], search)) continue;
        ++total;
        if (rows.size() < std::size_t(perPage)) rows.push_back(c);
      }
      // The paginator's own shape: the rows one level down.
      return Reply::json(
          200, Json{{"success", true},
                    {"data", {{"current_page", 1}, {"data", rows}, {"per_page", perPage}, {"total", total}}}});
    });
  });

  server.route("POST", "/customers", Scope::Owner, [&server](const Request& req) {
    const auto name = bodyText(req, "name");
    const auto phone = bodyText(req, "phone");
    const auto email = bodyText(req, "email");
    const auto address = bodyText(req, "address");
    Json errors = Json::object();
    if (!name) errors["name"] = Json::array({"Nama pelanggan wajib diisi."});
    // Only digits and plus signs are accepted, so spaces or dashes are refused. The format check
    // runs only when a phone was given.
    if (!phone) errors["phone"] = Json::array({"Nomor telepon wajib diisi."});
    else if (!std::all_of(phone->begin(), phone->end(), [](unsigned char c) { return std::isdigit(c) || c == '+'; }))
      errors["phone"] = Json::array({"Nomor telepon hanya boleh berisi angka."});
    // Email is optional, and when given it only has to contain an @.
    if (email && email->find('@') == std::string::npos) errors["email"] = Json::array({"Format email tidak valid."});
    if (!errors.empty()) return Reply::validation(errors);
    return server.state().write([&](StoreData& d) {
      PosTenant& pos = posTenant(d, req.slug);
      // A phone number may appear only once per tenant. The comparison is exact, so the same
      // number written with and without a plus sign counts as two numbers.
      for (const auto& c : pos.customers)
        if (c["phone"] == *phone)
          return Reply::validation(Json{{"phone", Json::array({"Nomor telepon sudah terdaftar."})}});
      // A new customer starts with zero points and zero spend at bronze level, and takes its id
      // from the tenant's counter.
      Json customer{{"id", pos.nextCustomerId++},
                    {"name", *name},
                    {"phone", *phone},
                    {"email", email ? Json(*email) : Json(nullptr)},
                    {"address", address ? Json(*address) : Json(nullptr)},
                    {"total_points", 0},
                    {"total_spent", 0},
                    {"membership_level", "bronze"},
                    {"outlet_points", 0},
                    {"outlet_membership_level", "bronze"}};
      pos.customers.push_back(customer);
      return Reply::json(201, Json{{"success", true}, {"message", "Pelanggan ditambahkan"}, {"data", customer}});
    });
  });

  server.route("GET", "/payment-methods", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      return Reply::json(200, Json{{"success", true}, {"data", posTenant(d, req.slug).paymentMethods}});
    });
  });

  server.route("GET", "/loyalty/settings", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      return Reply::json(200, Json{{"success", true}, {"data", posTenant(d, req.slug).loyaltySettings}});
    });
  });

  server.route("GET", "/loyalty/vouchers/validate", Scope::Owner, [&server](const Request& req) {
    const std::string code = trimmed(req.queryValue("code").value_or(""));
    const auto customerId = queryInteger(req, "customer_id");
    // A missing or unparsable total reads as 0, which fails any voucher with a positive minimum.
    const double total = std::atof(req.queryValue("total").value_or("0").c_str());
    if (code.empty()) return Reply::validation(Json{{"code", Json::array({"Kode voucher wajib diisi."})}});
    return server.state().write([&](StoreData& d) {
      PosTenant& pos = posTenant(d, req.slug);
      const auto v =
          std::find_if(pos.vouchers.begin(), pos.vouchers.end(), [&](const VoucherRecord& r) { return r.code == code; });
      if (v == pos.vouchers.end()) return Reply::message(404, "Voucher tidak ditemukan.");
      if (v->used) return Reply::message(422, "Voucher sudah digunakan.");
      // A voucher bound to a customer needs that customer's id in the query. An unbound voucher
      // accepts any customer or none.
      if (v->customerId && (!customerId || *customerId != *v->customerId))
        return Reply::message(422, "Voucher bukan milik pelanggan ini.");
      if (total < v->minTotal) return Reply::message(422, "Total belanja belum memenuhi syarat voucher.");
      // A percentage takes precedence over a fixed amount. For example, 20 percent of a 150000
      // total is 30000; a maximum of 25000 lowers it to 25000, and the discount never exceeds the
      // total.
      double discount = v->percent > 0 ? total * v->percent / 100 : v->amount;
      if (v->maxDiscount > 0) discount = std::min(discount, v->maxDiscount);
      discount = std::min(discount, total);
      return Reply::json(
          200, Json{{"success", true},
                    {"data",
                     {{"valid", true},
                      {"discount", money(discount)},
                      {"customer_voucher",
                       {{"id", v->id}, {"code", v->code}, {"voucher", {{"id", v->id}, {"name", v->name}}}}}}}});
    });
  });

  server.route("GET", "/loyalty/redemptions", Scope::Owner, [&server](const Request& req) {
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 100);
    const std::string status = req.queryValue("status").value_or("");
    // The claim screen filters by "type": a status, or a reward kind.
    const std::string type = req.queryValue("type").value_or("");
    const auto outlet = queryInteger(req, "outlet_id");
    return server.state().write([&](StoreData& d) {
      Json rows = Json::array();
      long long total = 0;
      for (const auto& r : posTenant(d, req.slug).redemptions) {
        // Redemptions without an outlet_id read as 0, so they drop out of any filter on a nonzero
        // outlet.
        if (outlet && r.value("outlet_id", 0LL) != *outlet) continue;
        if (!status.empty() && r["status"] != status) continue;
        // The value all disables this filter. Any other value matches when it equals either the
        // status or the reward product's reward_type.
        if (!type.empty() && type != "all" && r["status"] != type && r["reward_product"]["reward_type"] != type)
          continue;
        ++total;
        if (rows.size() < std::size_t(perPage)) rows.push_back(r);
      }
      return Reply::json(200, Json{{"success", true},
                                   {"data", rows},
                                   {"meta", {{"current_page", 1}, {"per_page", perPage}, {"total", total}}}});
    });
  });

  server.route("PUT", "/loyalty/redemptions/{id}/status", Scope::Owner, [&server](const Request& req) {
    const auto status = bodyText(req, "status");
    if (!status || (*status != "redeemed" && *status != "cancelled"))
      return Reply::validation(Json{{"status", Json::array({"Status tidak valid."})}});
    // A repeat that carries the same Idempotency-Key gets the first answer back instead of the
    // already-processed refusal.
    return server.idempotency().once(req, [&] {
      return server.state().write([&](StoreData& d) {
        for (auto& r : posTenant(d, req.slug).redemptions) {
          // Ids are matched as decimal text against the path parameter.
          if (std::to_string(r["id"].get<long long>()) != req.param("id")) continue;
          // Only a pending claim can change, so a claim moves out of pending once and never back.
          if (r["status"] != "pending") return Reply::message(422, "Klaim ini sudah diproses.");
          r["status"] = *status;
          // redeemed_at is stamped on a cancellation as well.
          r["redeemed_at"] = nowIso();
          return Reply::json(200, Json{{"success", true}, {"message", "Klaim dikonfirmasi"}, {"data", r}});
        }
        return Reply::message(404, "Klaim tidak ditemukan.");
      });
    });
  });
}

}  // namespace devserver
