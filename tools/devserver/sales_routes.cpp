/*
 * Implements the owner's sale and open-bill routes over the tenant's in-memory records. A direct
 * sale checks number types, reads the payment and prices its lines through priceLines. recordSale
 * then applies the manual discount, any voucher, the cash check, loyalty points and stock before
 * storing the sale. A bill is opened with priced lines, grows through added items, and is settled
 * through the same recordSale or voided; each change raises its version. Adding items and settling
 * need the body to name the current version. Every store access runs inside the state's write
 * callback.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dev_server.h"
#include "pos_store.h"
#include "route_files.h"
#include "route_helpers.h"
#include "sale_body_check.h"

// Sales and open bills. A sale takes its prices from the catalogue, lowers
// the outlet's stock and earns points; POST "/sales" and a settlement honour
// "Idempotency-Key", so a resent request gets the first sale back.
namespace devserver {

namespace {

std::string invoiceNumber(const char* prefix, int id) {
  // The date part is the first ten characters of nowIso with dashes removed: for a text starting
  // 2024-01-02 and id 7 this gives "INV-20240102-0007". Ids above 9999 print in full.
  const std::string today = nowIso().substr(0, 10);
  std::string date;
  for (char c : today)
    if (c != '-') date += c;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s-%s-%04d", prefix, date.c_str(), id);
  return buf;
}

Json* findCustomer(PosTenant& pos, long long id) {
  for (auto& c : pos.customers)
    if (c["id"].get<long long>() == id) return &c;
  return nullptr;
}

bool isCashMethod(const PosTenant& pos, const std::string& code) {
  // An unknown code counts as not cash, and the first method with the code decides.
  for (const auto& m : pos.paymentMethods)
    if (m["code"] == code) return m["is_cash"].get<bool>();
  return false;
}

bool knownMethod(const PosTenant& pos, const std::string& code) {
  // Unlike isCashMethod, this rejects an inactive method.
  return std::any_of(pos.paymentMethods.begin(), pos.paymentMethods.end(),
                     [&](const Json& m) { return m["code"] == code && m["is_active"].get<bool>(); });
}

VoucherRecord* findVoucher(PosTenant& pos, const std::string& code) {
  for (auto& v : pos.vouchers)
    if (v.code == code) return &v;
  return nullptr;
}

// The discount a voucher gives on `total`, or a refusal text.
std::optional<std::string> voucherRefusal(const VoucherRecord* v, std::optional<long long> customerId, double total) {
  // Checks run in this order, so the first failure is the one reported. A customer voucher refuses
  // a sale with no customer as well as one for another customer.
  if (!v) return "Voucher tidak ditemukan.";
  if (v->used) return "Voucher sudah digunakan.";
  if (v->customerId && (!customerId || *customerId != *v->customerId)) return "Voucher bukan milik pelanggan ini.";
  if (total < v->minTotal) return "Total belanja belum memenuhi syarat voucher.";
  return std::nullopt;
}

double voucherDiscount(const VoucherRecord& v, double total) {
  // A percent voucher takes that share of the total, otherwise its fixed amount applies. A
  // positive maxDiscount caps it, and the result never exceeds the total: 10 percent of 120000
  // with a cap of 10000 gives 10000.
  double d = v.percent > 0 ? total * v.percent / 100 : v.amount;
  if (v.maxDiscount > 0) d = std::min(d, v.maxDiscount);
  return std::min(d, total);
}

struct Payment {
  std::optional<long long> customerId;
  std::string method;
  double discountAmount = 0;
  double amountPaid = 0;
  std::optional<std::string> loyaltyType;
  std::optional<std::string> voucherCode;
  std::optional<std::string> orderName;
};

std::optional<Reply> readPayment(const Request& req, Payment& p) {
  // A body that is no JSON object is refused with 400 first. After that, every field error is
  // collected before answering, so the till sees them all at once.
  if (!req.bodyIsJson || !req.json.is_object()) return Reply::message(400, "Body harus berupa objek JSON.");
  const Json& b = req.json;
  Json errors = Json::object();
  const auto method = bodyText(req, "payment_method");
  if (!method) errors["payment_method"] = Json::array({"Metode pembayaran wajib diisi."});
  else p.method = *method;
  auto number = [&](const char* key, double& out) {
    auto it = b.find(key);
    if (it == b.end() || it->is_null()) return;
    // Negative or non-number amounts are refused. Absent or null ones leave the Payment defaults
    // of 0.
    if (!it->is_number() || it->get<double>() < 0) errors[key] = Json::array({"Nilai tidak valid."});
    else out = it->get<double>();
  };
  number("discount_amount", p.discountAmount);
  number("amount_paid", p.amountPaid);
  if (b.contains("customer_id") && !b["customer_id"].is_null()) {
    // A real such as 1.0 is refused; only a JSON integer names a customer.
    if (!b["customer_id"].is_number_integer()) errors["customer_id"] = Json::array({"Pelanggan tidak valid."});
    else p.customerId = b["customer_id"].get<long long>();
  }
  p.loyaltyType = bodyText(req, "loyalty_type");
  p.voucherCode = bodyText(req, "voucher_code");
  p.orderName = bodyText(req, "order_name");
  if (!errors.empty()) return Reply::validation(errors);
  return std::nullopt;
}

// Records a paid sale of `lines`; the caller holds the state lock.
Reply recordSale(StoreData& d, PosTenant& pos, const Request& req, const Payment& p, const Json& lines, double subtotal,
                 int outletId) {
  // Every refusal below returns before anything in the store changes, so a refused sale leaves
  // customers, vouchers and stock as they were.
  if (!knownMethod(pos, p.method))
    return Reply::validation(Json{{"payment_method", Json::array({"Metode pembayaran tidak tersedia."})}});
  Json* customer = p.customerId ? findCustomer(pos, *p.customerId) : nullptr;
  if (p.customerId && !customer)
    return Reply::validation(Json{{"customer_id", Json::array({"Pelanggan tidak ditemukan."})}});
  // The manual discount is capped at the subtotal, and any voucher then applies to what remains.
  // Subtotal 100000, discount 20000 and a 10 percent voucher add 8000, for a grand total of 72000.
  double discount = std::min(p.discountAmount, subtotal);
  VoucherRecord* voucher = nullptr;
  if (p.voucherCode) {
    voucher = findVoucher(pos, *p.voucherCode);
    if (auto refusal = voucherRefusal(voucher, p.customerId, subtotal - discount))
      return Reply::validation(Json{{"voucher_code", Json::array({*refusal})}});
    discount += voucherDiscount(*voucher, subtotal - discount);
  }
  const double grandTotal = subtotal - discount;
  const bool cash = isCashMethod(pos, p.method);
  // Only cash must cover the total. Other methods accept any amount and store the sale as pending.
  if (cash && p.amountPaid < grandTotal)
    return Reply::validation(Json{{"amount_paid", Json::array({"Jumlah bayar kurang dari total."})}});

  long long points = 0;
  const bool pointsActive = std::any_of(pos.loyaltySettings.begin(), pos.loyaltySettings.end(), [](const Json& s) {
    return s["loyalty_type"] == "point" && s["is_active"].get<bool>();
  });
  // Points need a customer, an active "point" setting and a loyalty type of "point" or none. One
  // point is earned per full 10000 of grand total, so 72000 earns 7. Outlet points rise only where
  // the customer already holds an integer there.
  if (customer && pointsActive && p.loyaltyType.value_or("point") == "point") {
    points = static_cast<long long>(std::floor(grandTotal / 10000));
    (*customer)["total_points"] = (*customer)["total_points"].get<long long>() + points;
    if ((*customer)["outlet_points"].is_number_integer())
      (*customer)["outlet_points"] = (*customer)["outlet_points"].get<long long>() + points;
  }
  // The voucher is marked used and stock is taken only after every check has passed.
  if (voucher) voucher->used = true;
  takeStock(pos, outletId, lines);

  const int id = pos.nextSaleId++;
  const auto* user = d.user(req.userId);
  // A non-cash sale starts pending until confirm-payment completes it, and its change is 0.
  Json sale{{"id", id},
            {"invoice_number", invoiceNumber("INV", id)},
            {"outlet_id", outletId},
            {"status", cash ? "completed" : "pending"},
            {"subtotal", money(subtotal)},
            {"discount_amount", money(discount)},
            {"tax_amount", 0},
            {"grand_total", grandTotal},
            {"payment_method", p.method},
            {"amount_paid", p.amountPaid},
            {"change_amount", cash ? money(p.amountPaid - grandTotal) : Json(0)},
            {"points_earned", points},
            {"loyalty_type", p.loyaltyType ? Json(*p.loyaltyType) : Json(nullptr)},
            {"voucher_code", p.voucherCode ? Json(*p.voucherCode) : Json(nullptr)},
            {"order_name", p.orderName ? Json(*p.orderName) : Json(nullptr)},
            {"customer", customer ? Json{{"id", (*customer)["id"]}, {"name", (*customer)["name"]}} : Json(nullptr)},
            {"cashier", user ? Json{{"id", user->id}, {"name", user->name}} : Json(nullptr)},
            {"created_at", nowIso()},
            {"items", lines}};
  pos.sales.push_back(sale);
  return Reply::json(201, Json{{"success", true}, {"message", "Transaksi berhasil disimpan"}, {"data", sale}});
}

// Subtotal and piece count are summed from the stored lines on each read, and the grand total
// never goes below zero. The customer is looked up afresh, so one that no longer exists shows as
// null.
Json billJson(const PosTenant& pos, const OpenBillRecord& b) {
  double subtotal = 0;
  long long pieces = 0;
  for (const auto& line : b.items) {
    subtotal += line["subtotal"].get<double>();
    pieces += line["quantity"].get<long long>();
  }
  Json customer = nullptr;
  if (b.customerId) {
    for (const auto& c : pos.customers)
      if (c["id"].get<long long>() == *b.customerId) customer = c;
  }
  return Json{{"id", b.id},
              {"invoice_number", b.invoiceNumber},
              {"status", b.status},
              {"version", b.version},
              {"outlet_id", b.outletId},
              {"order_name", b.orderName ? Json(*b.orderName) : Json(nullptr)},
              {"note", nullptr},
              {"guest_count", b.guestCount ? Json(*b.guestCount) : Json(0)},
              {"table", nullptr},
              {"customer", customer},
              {"subtotal", money(subtotal)},
              {"discount_amount", money(b.discountAmount)},
              {"grand_total", std::max(0.0, subtotal - b.discountAmount)},
              {"item_count", pieces},
              {"opened_at", b.openedAt},
              {"created_at", b.openedAt},
              {"items", b.items}};
}

OpenBillRecord* findBill(PosTenant& pos, const std::string& id) {
  for (auto& b : pos.bills)
    if (std::to_string(b.id) == id) return &b;
  return nullptr;
}

// The bill named in the path, open, and at the version the body names.
std::optional<Reply> checkBill(OpenBillRecord* bill, const Request& req, bool needsVersion) {
  // A missing bill and a closed one get the same 404, and the version is checked only after that.
  // A differing body version gets 409, so the till must reload the bill first.
  if (!bill || bill->status != "open") return Reply::message(404, "Bill tidak ditemukan atau sudah ditutup.");
  if (!needsVersion) return std::nullopt;
  const auto version = bodyInteger(req, "version");
  if (!version) return Reply::validation(Json{{"version", Json::array({"Versi bill wajib diisi."})}});
  if (*version != bill->version)
    return Reply::message(409, "Bill sudah diubah dari perangkat lain. Muat ulang bill lalu coba lagi.");
  return std::nullopt;
}

}  // namespace

void registerSalesRoutes(DevServer& server) {
  server.route("POST", "/sales", Scope::Owner, [&server](const Request& req) {
    return server.idempotency().once(req, [&] {
      // Type errors from saleBodyTypeErrors are answered before readPayment reads the body.
      if (req.bodyIsJson) {
        if (Json wrong = saleBodyTypeErrors(req.json); !wrong.empty()) return Reply::validation(wrong);
      }
      Payment p;
      if (auto bad = readPayment(req, p)) return *bad;
      return server.state().write([&](StoreData& d) {
        PosTenant& pos = posTenant(d, req.slug);
        Json lines;
        double subtotal = 0;
        // Without "items", priceLines receives a null Json. Its errors refuse the sale before
        // recordSale changes anything.
        if (auto errors = priceLines(pos, req.json.value("items", Json()), lines, subtotal))
          return Reply::validation(*errors);
        // The sale is booked to the caller's current outlet.
        return recordSale(d, pos, req, p, lines, subtotal, currentOutlet(d, req.userId, req.slug));
      });
    });
  });

  server.route("GET", "/sales/{id}", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      for (const auto& s : posTenant(d, req.slug).sales)
        if (std::to_string(s["id"].get<long long>()) == req.param("id"))
          return Reply::json(200, Json{{"success", true}, {"data", s}});
      return Reply::message(404, "Transaksi tidak ditemukan.");
    });
  });

  server.route("POST", "/sales/{id}/confirm-payment", Scope::Owner, [&server](const Request& req) {
    const auto reference = bodyText(req, "payment_reference");
    return server.state().write([&](StoreData& d) {
      for (auto& s : posTenant(d, req.slug).sales) {
        if (std::to_string(s["id"].get<long long>()) != req.param("id")) continue;
        // Only a pending sale can be confirmed, so a second confirm gets 422.
        if (s["status"] != "pending") return Reply::message(422, "Transaksi ini tidak menunggu pembayaran.");
        s["status"] = "completed";
        // An absent or blank reference is stored as null.
        s["payment_reference"] = reference ? Json(*reference) : Json(nullptr);
        return Reply::json(200, Json{{"success", true}, {"message", "Pembayaran dikonfirmasi"}, {"data", s}});
      }
      return Reply::message(404, "Transaksi tidak ditemukan.");
    });
  });

  server.route("GET", "/bills", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      const PosTenant& pos = posTenant(d, req.slug);
      const int outlet = currentOutlet(d, req.userId, req.slug);
      Json data = Json::array();
      for (const auto& b : pos.bills)
        if (b.status == "open" && b.outletId == outlet) data.push_back(billJson(pos, b));
      return Reply::json(200, Json{{"success", true}, {"data", data}});
    });
  });

  server.route("POST", "/bills", Scope::Owner, [&server](const Request& req) {
    // Refused with 400 before the store is touched.
    if (!req.bodyIsJson || !req.json.is_object()) return Reply::message(400, "Body harus berupa objek JSON.");
    return server.state().write([&](StoreData& d) {
      PosTenant& pos = posTenant(d, req.slug);
      Json lines;
      double subtotal = 0;
      if (auto errors = priceLines(pos, req.json.value("items", Json()), lines, subtotal))
        return Reply::validation(*errors);
      OpenBillRecord bill;
      // The bill id is taken before the customer check, so a refused customer still uses up an id.
      bill.id = pos.nextBillId++;
      bill.invoiceNumber = invoiceNumber("BILL", bill.id);
      bill.outletId = currentOutlet(d, req.userId, req.slug);
      if (auto c = bodyInteger(req, "customer_id")) {
        if (!findCustomer(pos, *c))
          return Reply::validation(Json{{"customer_id", Json::array({"Pelanggan tidak ditemukan."})}});
        bill.customerId = int(*c);
      }
      bill.orderName = bodyText(req, "order_name");
      bill.guestCount = bodyInteger(req, "guest_count");
      if (auto it = req.json.find("discount_amount"); it != req.json.end() && it->is_number())
        bill.discountAmount = std::min(it->get<double>(), subtotal);
      bill.items = lines;
      bill.openedAt = nowIso();
      pos.bills.push_back(bill);
      return Reply::json(201, Json{{"success", true}, {"message", "Bill dibuka"}, {"data", billJson(pos, bill)}});
    });
  });

  server.route("GET", "/bills/{id}", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      PosTenant& pos = posTenant(d, req.slug);
      // A closed bill is still read by its id, with its status ("settled",
      // "void"): a till that holds it learns what became of it.
      OpenBillRecord* bill = findBill(pos, req.param("id"));
      if (!bill) return Reply::message(404, "Bill tidak ditemukan.");
      return Reply::json(200, Json{{"success", true}, {"data", billJson(pos, *bill)}});
    });
  });

  server.route("POST", "/bills/{id}/items", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      PosTenant& pos = posTenant(d, req.slug);
      OpenBillRecord* bill = findBill(pos, req.param("id"));
      if (auto refused = checkBill(bill, req, true)) return *refused;
      Json lines;
      double subtotal = 0;
      if (auto errors = priceLines(pos, req.json.value("items", Json()), lines, subtotal))
        return Reply::validation(*errors);
      // New lines are appended, and the raised version means the next change must name the new
      // value.
      for (auto& line : lines) bill->items.push_back(line);
      ++bill->version;
      return Reply::json(200,
                         Json{{"success", true}, {"message", "Pesanan ditambahkan"}, {"data", billJson(pos, *bill)}});
    });
  });

  server.route("POST", "/bills/{id}/settle", Scope::Owner, [&server](const Request& req) {
    return server.idempotency().once(req, [&] {
      Payment p;
      if (auto bad = readPayment(req, p)) return *bad;
      return server.state().write([&](StoreData& d) {
        PosTenant& pos = posTenant(d, req.slug);
        OpenBillRecord* bill = findBill(pos, req.param("id"));
        if (auto refused = checkBill(bill, req, true)) return *refused;
        double subtotal = 0;
        // The subtotal is recomputed from the bill's stored lines. Customer, discount and order
        // name come from the bill, overriding the body; method, amount paid, loyalty type and
        // voucher come from the body.
        for (const auto& line : bill->items) subtotal += line["subtotal"].get<double>();
        p.customerId = bill->customerId ? std::optional<long long>(*bill->customerId) : std::nullopt;
        p.discountAmount = bill->discountAmount;
        p.orderName = bill->orderName;
        Reply reply = recordSale(d, pos, req, p, bill->items, subtotal, bill->outletId);
        // The bill closes only when the sale was recorded. A refused payment leaves it open at the
        // same version.
        if (reply.ok()) {
          bill->status = "settled";
          ++bill->version;
        }
        return reply;
      });
    });
  });

  server.route("POST", "/bills/{id}/void", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      OpenBillRecord* bill = findBill(posTenant(d, req.slug), req.param("id"));
      // Voiding asks for no version, so any till can void an open bill.
      if (auto refused = checkBill(bill, req, false)) return *refused;
      bill->status = "void";
      ++bill->version;
      return Reply::json(200, Json{{"success", true}, {"message", "Bill dibatalkan"}});
    });
  });
}

}  // namespace devserver
