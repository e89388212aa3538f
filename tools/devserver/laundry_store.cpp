/*
 * Holds the laundry tenants' data in the StoreData extension slot and creates each tenant on first
 * lookup, seeding the demo tenant with five services and seven orders. The helpers build services
 * and priced lines in the same JSON shape the routes produce, and laundryIsoAgo gives creation
 * stamps in the past so the seeded orders have plausible ages.
 */
#include "laundry_store.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace devserver {

namespace {

Json service(int id, const char* name, long long price, const char* unit) {
  return Json{{"id", id}, {"name", name}, {"price", price}, {"unit", unit}, {"is_active", true}};
}

// The subtotal is stored as a raw double (for example 9000 times 4.5 gives 40500.0), not through
// money as the create route does.
Json item(const Json& svc, double quantity, const char* note) {
  const double price = svc["price"].get<double>();
  Json line{{"service_id", svc["id"]},    {"service_name", svc["name"]},  {"unit", svc["unit"]}, {"quantity", quantity},
            {"unit_price", svc["price"]}, {"subtotal", price * quantity}, {"note", note}};
  return line;
}

void seedDemo(LaundryTenant& t) {
  t.services = {service(1, "Cuci Kering", 7000, "kg"), service(2, "Cuci Setrika", 9000, "kg"),
                service(3, "Setrika Saja", 5000, "kg"), service(4, "Bed Cover", 25000, "pcs"),
                service(5, "Sepatu", 30000, "pasang")};
  // One seeded order: its status is set directly here rather than through the move rules, and
  // hoursAgo sets how long before now it was created.
  struct Seed {
    const char* customer;
    const char* phone;
    const char* status;
    bool paid;
    long long hoursAgo;
    std::vector<Json> items;
  };
  // The seeds run from oldest to newest, so appending them in order keeps the list oldest first;
  // items refer to services by vector position, so t.services[1] is the service with id 2.
  const std::vector<Seed> seeds = {
      {"Budi Santoso", "081234567001", "delivered", true, 72, {item(t.services[1], 4.5, "")}},
      {"Rina Wulandari", "", "cancelled", false, 50, {item(t.services[0], 2, "")}},
      {"Dewi Lestari",
       "081234567003",
       "ready",
       true,
       30,
       {item(t.services[3], 2, "Warna biru"), item(t.services[0], 3, "")}},
      {"Agus Pratama", "081234567004", "ready", false, 26, {item(t.services[4], 1, "Jangan disikat keras")}},
      {"Siti Aminah", "081234567005", "washing", false, 8, {item(t.services[1], 6.5, "")}},
      {"", "", "received", false, 2, {item(t.services[2], 3, "")}},
      {"Hendra Gunawan", "081234567007", "received", true, 1, {item(t.services[0], 2.5, "Pisahkan baju putih")}},
  };
  for (const Seed& s : seeds) {
    // Ids come from nextOrderId so a later created order continues the sequence after the seeded
    // ones.
    const int id = t.nextOrderId++;
    double total = 0;
    for (const Json& line : s.items) total += line["subtotal"].get<double>();
    char invoice[32];
    std::snprintf(invoice, sizeof invoice, "LDR-%05d", id);
    t.orders.push_back(Json{{"id", id},
                            {"invoice_number", invoice},
                            {"customer_name", s.customer},
                            {"customer_phone", s.phone},
                            {"status", s.status},
                            {"total", total},
                            {"payment_status", s.paid ? "paid" : "unpaid"},
                            {"payment_method", s.paid ? Json("cash") : Json(nullptr)},
                            {"amount_paid", s.paid ? total : 0.0},
                            {"note", nullptr},
                            {"created_at", laundryIsoAgo(s.hoursAgo * 3600)},
                            {"ready_at", nullptr},
                            {"delivered_at", nullptr},
                            {"items", s.items}});
  }
}

}  // namespace

std::string laundryIsoAgo(long long secondsAgo) {
  // Works in whole seconds of UTC time, so the fraction in the stamp is always six zeros.
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - secondsAgo;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.000000Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

LaundryTenant& laundryTenant(StoreData& data, const std::string& slug) {
  auto& tenants = data.ext<LaundryData>().tenants;
  auto found = tenants.find(slug);
  // An existing tenant is returned untouched, so seeding happens only once per slug for the life
  // of the store data.
  if (found != tenants.end()) return found->second;
  // operator[] default-constructs the tenant; a reference into a std::map stays valid as other
  // tenants are added.
  LaundryTenant& fresh = tenants[slug];
  if (slug == demo::kLaundrySlug) seedDemo(fresh);
  return fresh;
}

}  // namespace devserver
