/*
 * Registers the laundry routes on the dev server: the service catalogue, the order list, order
 * creation, status moves, payment and a per-service report. Each handler reads its query or body
 * first, then does its tenant work inside server.state().write, where laundryTenant finds the
 * tenant's data or creates it, seeding the demo tenant. The three POST routes run inside the
 * idempotency cache's once, so a resent request with the same key gets the first answer instead of
 * acting twice. Order creation prices its lines through priceItems; the status and pay routes find
 * the order by its path id and change it in place.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "dev_server.h"
#include "laundry_store.h"
#include "pos_store.h"
#include "route_files.h"
#include "route_helpers.h"

// The laundry module: the service catalogue, orders with their status moves
// and payment, and the report per service.
namespace devserver {

namespace {

// The caller passes the needle already lowercased and trimmed; each of the three fields is
// lowercased before the substring test, and a field that is missing or not a string is skipped
// rather than failing the match.
bool matches(const Json& order, const std::string& needle) {
  for (const char* key : {"invoice_number", "customer_name", "customer_phone"}) {
    const Json& v = order[key];
    if (v.is_string() && lower(v.get<std::string>()).find(needle) != std::string::npos) return true;
  }
  return false;
}

// Compares the decimal text of each order's integer id with the raw path parameter, so "7" finds
// order 7 but "007" or "7.0" finds nothing and the caller answers 404. The pointer refers into the
// tenant's vector and is only valid until that vector grows.
Json* findOrder(LaundryTenant& t, const std::string& id) {
  for (Json& o : t.orders)
    if (std::to_string(o["id"].get<int>()) == id) return &o;
  return nullptr;
}

// The one step each status may take; any open order may be cancelled.
bool allowedMove(const std::string& from, const std::string& to) {
  // Example: "washing" to "cancelled" is allowed, "delivered" or "cancelled" to "cancelled" is
  // not. An empty target (no status in the body) matches no case, so it is refused too.
  if (to == "cancelled") return from == "received" || from == "washing" || from == "ready";
  return (from == "received" && to == "washing") || (from == "washing" && to == "ready") ||
         (from == "ready" && to == "delivered");
}

// The five payment codes both the create and pay routes accept; anything else, including an empty
// string, is refused with a 422.
bool knownMethod(const std::string& method) {
  for (const char* m : {"cash", "qris", "ewallet", "card", "transfer"})
    if (method == m) return true;
  return false;
}

// Matches on the id alone, so a service with is_active false can still be priced into a new order.
const Json* findService(const LaundryTenant& t, long long id) {
  for (const Json& s : t.services)
    if (s["id"].get<long long>() == id) return &s;
  return nullptr;
}

// Refuses a missing key, a non-number, NaN, infinity, zero and negatives, so a fractional weight
// such as 4.5 passes but 0 does not.
std::optional<double> positiveNumber(const Json& item, const char* key) {
  auto it = item.find(key);
  if (it == item.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  if (!std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

// A missing key or a non-string value both read as an empty string, which callers then treat as
// "not given".
std::string trimmedText(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? trimmed(it->get<std::string>()) : std::string();
}

// Prices the request's lines against the catalogue; the first refusal as a
// 422 answer when one line does not read.
std::optional<Reply> priceItems(const LaundryTenant& t, const Json& items, Json& lines, double& total) {
  // The outputs `lines` and `total` are only meaningful when nothing is returned; on a refusal
  // they may hold a partial result. At most 100 lines are accepted.
  if (!items.is_array() || items.empty()) return Reply::validation(Json{{"items", Json::array({"Item wajib diisi."})}});
  if (items.size() > 100) return Reply::validation(Json{{"items", Json::array({"Terlalu banyak item."})}});
  lines = Json::array();
  total = 0;
  for (const Json& item : items) {
    if (!item.is_object()) return Reply::validation(Json{{"items", Json::array({"Item tidak valid."})}});
    const auto quantity = positiveNumber(item, "quantity");
    if (!quantity) return Reply::validation(Json{{"items", Json::array({"Jumlah harus lebih dari 0."})}});
    Json line;
    // A line either names a catalogue service, taking its name, unit and price from the catalogue,
    // or is a free line with its own name and price.
    if (item.contains("service_id")) {
      const Json& sid = item["service_id"];
      const Json* svc = sid.is_number_integer() ? findService(t, sid.get<long long>()) : nullptr;
      if (!svc) return Reply::validation(Json{{"items", Json::array({"Layanan tidak ditemukan."})}});
      line = Json{{"service_id", (*svc)["id"]},
                  {"service_name", (*svc)["name"]},
                  {"unit", (*svc)["unit"]},
                  {"quantity", *quantity},
                  {"unit_price", (*svc)["price"]}};
    } else {
      const std::string name = trimmedText(item, "service_name");
      if (name.empty()) return Reply::validation(Json{{"items", Json::array({"Nama item wajib diisi."})}});
      // A free line's price may be zero (unlike its quantity, which positiveNumber requires above
      // zero), but not negative or non-numeric.
      auto price = item.find("unit_price");
      if (price == item.end() || !price->is_number() || price->get<double>() < 0)
        return Reply::validation(Json{{"items", Json::array({"Harga satuan tidak valid."})}});
      line = Json{{"service_id", nullptr},
                  {"service_name", name},
                  {"unit", trimmedText(item, "unit")},
                  {"quantity", *quantity},
                  {"unit_price", money(price->get<double>())}};
    }
    // Example: a catalogue price of 9000 and quantity 4.5 gives 40500, which money stores as the
    // integer 40500; the running total adds the unrounded subtotal.
    const double subtotal = line["unit_price"].get<double>() * *quantity;
    line["subtotal"] = money(subtotal);
    line["note"] = trimmedText(item, "note");
    total += subtotal;
    lines.push_back(std::move(line));
  }
  return std::nullopt;
}

Json ok(const Json& data) { return Json{{"success", true}, {"data", data}}; }

}  // namespace

void registerLaundryRoutes(DevServer& server) {
  // perPage defaults to 15 and is clamped to 1..100; there is no paging, so only the first perPage
  // services are returned.
  server.route("GET", "/services", Scope::Owner, [&server](const Request& req) {
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 100);
    // Only the exact text "true" filters; any other value, or none, lists every service, and a
    // service without is_active counts as active.
    const bool activeOnly = req.queryValue("is_active").value_or("") == "true";
    // Runs under write rather than a read because laundryTenant may create and seed the tenant on
    // first access.
    return server.state().write([&](StoreData& d) {
      Json rows = Json::array();
      for (const Json& s : laundryTenant(d, req.slug).services) {
        if (activeOnly && !s.value("is_active", true)) continue;
        if (rows.size() >= std::size_t(perPage)) break;
        rows.push_back(s);
      }
      return Reply::json(200, ok(rows));
    });
  });

  server.route("GET", "/laundry/orders", Scope::Owner, [&server](const Request& req) {
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 100);
    // Example: page 2 with per_page 15 skips the first 15 matching orders and returns up to the
    // next 15; a page of 0 or below reads as page 1.
    const long long page = std::max<long long>(queryInteger(req, "page").value_or(1), 1);
    const std::string status = req.queryValue("status").value_or("");
    const std::string search = lower(trimmed(req.queryValue("search").value_or("")));
    return server.state().write([&](StoreData& d) {
      LaundryTenant& t = laundryTenant(d, req.slug);
      Json rows = Json::array();
      long long total = 0;
      // Newest first, as the back office lists them.
      for (auto it = t.orders.rbegin(); it != t.orders.rend(); ++it) {
        if (!status.empty() && (*it)["status"] != status) continue;
        if (!search.empty() && !matches(*it, search)) continue;
        // total counts every match, not only those on this page, so the client can work out the
        // number of pages.
        ++total;
        if (total > (page - 1) * perPage && rows.size() < std::size_t(perPage)) rows.push_back(*it);
      }
      return Reply::json(200, ok(Json{{"items", rows}, {"total", total}, {"page", page}, {"per_page", perPage}}));
    });
  });

  server.route("POST", "/laundry/orders", Scope::Owner, [&server](const Request& req) {
    // The body checks below run inside once, so a refused request is not remembered and the same
    // key may try again with a corrected body unless the cache keeps error answers.
    return server.idempotency().once(req, [&] {
      if (!req.bodyIsJson || !req.json.is_object()) return Reply::message(400, "Permintaan tidak valid.");
      const Json& body = req.json;
      const auto paidFlag = body.find("paid");
      // Only a JSON true marks the order paid; a string "true" or a number leaves it unpaid, and
      // then payment_method is not checked at all.
      const bool paid = paidFlag != body.end() && paidFlag->is_boolean() && paidFlag->get<bool>();
      const std::string method = trimmedText(body, "payment_method");
      if (paid && !knownMethod(method))
        return Reply::validation(Json{{"payment_method", Json::array({"Metode pembayaran tidak valid."})}});
      return server.state().write([&](StoreData& d) {
        LaundryTenant& t = laundryTenant(d, req.slug);
        Json lines;
        double total = 0;
        // Pricing runs before nextOrderId is taken, so a refused request leaves the counter and
        // the order list unchanged.
        if (auto refused = priceItems(t, body.value("items", Json()), lines, total)) return *refused;
        const int id = t.nextOrderId++;
        char invoice[32];
        // Example: id 7 gives "LDR-00007"; ids above 99999 simply print more digits.
        std::snprintf(invoice, sizeof invoice, "LDR-%05d", id);
        const std::string note = trimmedText(body, "note");
        Json order{{"id", id},
                   {"invoice_number", invoice},
                   {"customer_name", trimmedText(body, "customer_name")},
                   {"customer_phone", trimmedText(body, "customer_phone")},
                   {"status", "received"},
                   {"total", money(total)},
                   {"payment_status", paid ? "paid" : "unpaid"},
                   {"payment_method", paid ? Json(method) : Json(nullptr)},
                   {"amount_paid", money(paid ? total : 0)},
                   {"note", note.empty() ? Json(nullptr) : Json(note)},
                   {"created_at", nowIso()},
                   {"ready_at", nullptr},
                   {"delivered_at", nullptr},
                   {"items", lines}};
        // The order is appended at the end, which keeps the list oldest first as the list route
        // and the report expect.
        t.orders.push_back(order);
        return Reply::json(201, Json{{"success", true}, {"message", "Order laundry dibuat"}, {"data", order}});
      });
    });
  });

  server.route("POST", "/laundry/orders/{id}/status", Scope::Owner, [&server](const Request& req) {
    return server.idempotency().once(req, [&] {
      // A missing or non-object body gives an empty target, which allowedMove refuses, so the 422
      // text shows "-" for it.
      const std::string to = req.bodyIsJson && req.json.is_object() ? trimmedText(req.json, "status") : std::string();
      return server.state().write([&](StoreData& d) {
        Json* order = findOrder(laundryTenant(d, req.slug), req.param("id"));
        // A missing order is answered 404 before the move is checked, so an unknown id never
        // reports a status error.
        if (!order) return Reply::message(404, "Order tidak ditemukan.");
        const std::string from = (*order)["status"].get<std::string>();
        if (!allowedMove(from, to))
          return Reply::message(
              422, "Status order tidak dapat diubah dari " + from + " ke " + (to.empty() ? "-" : to) + ".");
        (*order)["status"] = to;
        // Only the ready and delivered moves stamp a time; a cancel changes the status alone.
        if (to == "ready") (*order)["ready_at"] = nowIso();
        if (to == "delivered") (*order)["delivered_at"] = nowIso();
        return Reply::json(200, Json{{"success", true}, {"message", "Status diperbarui"}, {"data", *order}});
      });
    });
  });

  server.route("POST", "/laundry/orders/{id}/pay", Scope::Owner, [&server](const Request& req) {
    return server.idempotency().once(req, [&] {
      // The body is copied so a non-object body can be replaced by an empty object and still be
      // read with the same calls.
      const Json body = req.bodyIsJson && req.json.is_object() ? req.json : Json::object();
      const std::string method = trimmedText(body, "method");
      if (!knownMethod(method))
        return Reply::validation(Json{{"method", Json::array({"Metode pembayaran tidak valid."})}});
      auto amount = body.find("amount");
      // amount is optional, but when present it must be a number; the method is checked before it
      // and before the order is looked up.
      if (amount != body.end() && !amount->is_number())
        return Reply::validation(Json{{"amount", Json::array({"Jumlah bayar tidak valid."})}});
      return server.state().write([&](StoreData& d) {
        Json* order = findOrder(laundryTenant(d, req.slug), req.param("id"));
        if (!order) return Reply::message(404, "Order tidak ditemukan.");
        if ((*order)["payment_status"] == "paid") return Reply::message(422, "Order sudah lunas.");
        const double total = (*order)["total"].get<double>();
        const double stated = amount != body.end() ? amount->get<double>() : 0.0;
        // 0 (or nothing) means the whole total.
        const double paid = stated > 0 ? std::min(stated, total) : total;
        (*order)["amount_paid"] = money(paid);
        (*order)["payment_method"] = method;
        (*order)["payment_status"] = paid >= total ? "paid" : "partial";
        return Reply::json(200, Json{{"success", true}, {"message", "Pembayaran dicatat"}, {"data", *order}});
      });
    });
  });

  server.route("GET", "/laundry/report", Scope::Owner, [&server](const Request& req) {
    const std::string start = req.queryValue("start_date").value_or("");
    const std::string end = req.queryValue("end_date").value_or("");
    return server.state().write([&](StoreData& d) {
      long long orders = 0;
      double amount = 0;
      Json rows = Json::array();
      for (const Json& o : laundryTenant(d, req.slug).orders) {
        // Cancelled orders count neither in the totals nor in the per-service rows.
        if (o["status"] == "cancelled") continue;
        const std::string day = o["created_at"].get<std::string>().substr(0, 10);
        // Compares the first ten characters of created_at, the calendar day, as text against the
        // bounds; both bounds are inclusive and an empty bound is open. This ordering holds
        // because the stamps are zero-padded year-month-day.
        if ((!start.empty() && day < start) || (!end.empty() && day > end)) continue;
        ++orders;
        amount += o["total"].get<double>();
        for (const Json& line : o["items"]) {
          // Rows are grouped by service name, so a free line whose name equals a catalogue service
          // merges into that service's row; order_count grows once per line.
          auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const Json& r) { return r["service_name"] == line["service_name"]; });
          if (row == rows.end()) {
            rows.push_back(Json{
                {"service_name", line["service_name"]}, {"order_count", 0}, {"total_qty", 0.0}, {"total_amount", 0.0}});
            row = rows.end() - 1;
          }
          (*row)["order_count"] = (*row)["order_count"].get<long long>() + 1;
          (*row)["total_qty"] = (*row)["total_qty"].get<double>() + line["quantity"].get<double>();
          (*row)["total_amount"] = (*row)["total_amount"].get<double>() + line["subtotal"].get<double>();
        }
      }
      // Amounts are summed as raw doubles and rounded to integers through money only at the end;
      // total_qty is left as summed.
      for (Json& r : rows) r["total_amount"] = money(r["total_amount"].get<double>());
      return Reply::json(200, ok(Json{{"start_date", start},
                                      {"end_date", end},
                                      {"total_orders", orders},
                                      {"total_amount", money(amount)},
                                      {"services", rows}}));
    });
  });
}

}  // namespace devserver
