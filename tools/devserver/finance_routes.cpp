#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "dev_server.h"
#include "finance_store.h"
#include "pos_store.h"
#include "route_files.h"
#include "route_helpers.h"

// The cash book: entries of both kinds per outlet, their totals and the
// categories. The reading routes take "outlet_id" (all outlets without it);
// a new entry lands in the outlet the user works in.
namespace devserver {

namespace {

// Only these two strings are accepted as a type, both for entries and for categories.
bool validType(const std::string& type) { return type == "expense" || type == "income"; }

// Checks only the shape: ten characters with dashes at positions 4 and 7 and digits everywhere
// else.
bool isCalendarDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Runs only on a newly inserted tenant whose counters start at 1. The eleven categories therefore
// get ids 1 to 11 in the order listed, and the seven entries get 1 to 7. The category lambda
// returns the new id so entries can refer to their category.
void seedDemo(FinanceTenant& f) {
  auto category = [&](const char* name, const char* type) {
    f.categories.push_back({f.nextCategoryId++, name, type});
    return f.categories.back().id;
  };
  const int operasional = category("Operasional", "expense");
  category("Gaji Karyawan", "expense");
  const int sewa = category("Sewa", "expense");
  const int utilitas = category("Utilitas (Listrik, Air)", "expense");
  category("Peralatan", "expense");
  category("Transportasi", "expense");
  category("Maintenance", "expense");
  const int penjualan = category("Penjualan", "income");
  const int modal = category("Modal", "income");
  category("Investasi", "income");
  category("Bonus", "income");

  auto entry = [&](int outlet, int categoryId, const char* type, double amount, const char* description,
                   const char* date) {
    // createdAt is the transaction date plus a fixed 03:00 UTC time of day.
    f.entries.push_back({f.nextEntryId++, outlet, categoryId, type, amount, description, date,
                         std::string(date) + "T03:00:00.000000Z"});
  };
  entry(demo::kMainOutletId, operasional, "expense", 150000, "Beli gas dan sabun cuci", "2026-12-14");
  entry(demo::kMainOutletId, utilitas, "expense", 850000, "Token listrik bulan Desember", "2026-12-12");
  entry(demo::kMainOutletId, sewa, "expense", 2500000, "Sewa ruko bulan Desember", "2026-12-01");
  entry(demo::kMainOutletId, modal, "income", 1000000, "Tambahan modal kas kecil", "2026-12-02");
  entry(demo::kMainOutletId, penjualan, "income", 350000, "Penjualan titipan kue", "2026-12-13");
  entry(demo::kBranchOutletId, operasional, "expense", 75000, "Beli galon air", "2026-12-15");
  entry(demo::kBranchOutletId, penjualan, "income", 200000, "Pesanan katering kantor", "2026-12-15");
}

// An absent outlet filter matches every entry.
bool inOutlet(const FinanceEntryRecord& e, const std::optional<long long>& outlet) {
  return !outlet || e.outletId == *outlet;
}

}  // namespace

// Linear search by id. It returns null when the tenant has no such category, which entryJson
// renders as a null finance_category.
const FinanceCategoryRecord* FinanceTenant::category(int id) const {
  for (const auto& c : categories)
    if (c.id == id) return &c;
  return nullptr;
}

Json FinanceTenant::entryJson(const FinanceEntryRecord& e) const {
  const FinanceCategoryRecord* c = category(e.categoryId);
  return Json{{"id", e.id},
              {"outlet_id", e.outletId},
              {"finance_category_id", e.categoryId},
              {"finance_category", c ? Json{{"id", c->id}, {"name", c->name}, {"type", c->type}} : Json(nullptr)},
              {"type", e.type},
              {"amount", money(e.amount)},
              {"description", e.description},
              {"transaction_date", e.transactionDate},
              {"created_at", e.createdAt}};
}

// Looks the slug up first so that an existing tenant is never seeded twice; a new one is inserted
// by operator[] and seeded only for the demo owner slug. The map's nodes never move, so the
// returned reference stays valid, but callers must hold the write lock because this may insert.
FinanceTenant& financeTenant(StoreData& data, const std::string& slug) {
  auto& tenants = data.ext<FinanceData>().tenants;
  auto it = tenants.find(slug);
  if (it != tenants.end()) return it->second;
  FinanceTenant& f = tenants[slug];
  if (slug == demo::kOwnerSlug) seedDemo(f);
  return f;
}

int financeEntryCount(StoreData& data, const std::string& slug) {
  return static_cast<int>(financeTenant(data, slug).entries.size());
}

// Uses the first category of the matching type in list order. With none of that type, categoryId
// stays 0, which category() never finds, so entryJson shows a null category.
int addFinanceEntry(StoreData& data, const std::string& slug, int outletId, const std::string& type, double amount,
                    const std::string& description, const std::string& date) {
  FinanceTenant& f = financeTenant(data, slug);
  int categoryId = 0;
  for (const auto& c : f.categories) {
    if (c.type == type) {
      categoryId = c.id;
      break;
    }
  }
  f.entries.push_back({f.nextEntryId++, outletId, categoryId, type, amount, description, date, nowIso()});
  return f.entries.back().id;
}

void registerFinanceRoutes(DevServer& server) {
  server.route("GET", "/finances", Scope::Owner, [&server](const Request& req) {
    // page is at least 1, and per_page is clamped to 1..100 with a default of 15, so the offset
    // and the last_page division below never see zero or a negative size.
    const long long page = std::max<long long>(1, queryInteger(req, "page").value_or(1));
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 100);
    const auto outlet = queryInteger(req, "outlet_id");
    const std::string type = req.queryValue("type").value_or("");
    // Uses write rather than read because financeTenant may create and seed the tenant on first
    // access.
    return server.state().write([&](StoreData& d) {
      const FinanceTenant& f = financeTenant(d, req.slug);
      std::vector<const FinanceEntryRecord*> rows;
      for (const auto& e : f.entries)
        if (inOutlet(e, outlet) && (type.empty() || e.type == type)) rows.push_back(&e);
      // Newest first, as the server lists them.
      std::sort(rows.begin(), rows.end(), [](const FinanceEntryRecord* a, const FinanceEntryRecord* b) {
        // Sorts by later date first, then by higher id among entries with the same date. The date
        // strings compare correctly as text only because they share one fixed-width layout.
        return std::tie(a->transactionDate, a->id) > std::tie(b->transactionDate, b->id);
      });
      Json data = Json::array();
      // For example, page 3 at 15 per page starts at row 30 and takes rows 30 to 44. A page past
      // the end gives an empty data array but the same totals.
      const std::size_t first = std::size_t((page - 1) * perPage);
      for (std::size_t i = first; i < rows.size() && i < first + std::size_t(perPage); ++i)
        data.push_back(f.entryJson(*rows[i]));
      // last_page is the ceiling of total over per_page, and at least 1: 31 rows at 15 per page
      // give (31+14)/15 = 3, and 0 rows give 1.
      const long long total = static_cast<long long>(rows.size());
      return Reply::json(200, Json{{"success", true},
                                   {"data", data},
                                   {"meta",
                                    {{"current_page", page},
                                     {"per_page", perPage},
                                     {"total", total},
                                     {"last_page", std::max<long long>(1, (total + perPage - 1) / perPage)}}}});
    });
  });

  server.route("GET", "/finances/summary", Scope::Owner, [&server](const Request& req) {
    const auto outlet = queryInteger(req, "outlet_id");
    return server.state().write([&](StoreData& d) {
      double income = 0, expense = 0;
      // Any entry whose type is not "income" counts as expense. For the seeded main outlet this
      // gives 1,350,000 income, 3,500,000 expense and a balance of -2,150,000.
      for (const auto& e : financeTenant(d, req.slug).entries) {
        if (!inOutlet(e, outlet)) continue;
        (e.type == "income" ? income : expense) += e.amount;
      }
      return Reply::json(200, Json{{"success", true},
                                   {"data",
                                    {{"total_income", money(income)},
                                     {"total_expense", money(expense)},
                                     {"balance", money(income - expense)}}}});
    });
  });

  server.route("POST", "/finances", Scope::Owner, [&server](const Request& req) {
    // Every field is checked, and the problems gather in one errors object, so a single 422 reply
    // lists all invalid fields together.
    return server.idempotency().once(req, [&] {
      Json errors = Json::object();
      const std::string type = bodyText(req, "type").value_or("");
      if (!validType(type)) errors["type"] = Json::array({"Jenis kas tidak valid."});
      double amount = 0;
      // amount is taken only when the body is a JSON object whose "amount" is a JSON number. A
      // string such as "100" leaves it at 0, which fails the positive-and-finite check below.
      if (req.bodyIsJson && req.json.is_object()) {
        const auto it = req.json.find("amount");
        if (it != req.json.end() && it->is_number()) amount = it->get<double>();
      }
      if (!std::isfinite(amount) || amount <= 0) errors["amount"] = Json::array({"Jumlah harus lebih dari 0."});
      const std::string date = bodyText(req, "transaction_date").value_or("");
      if (!isCalendarDate(date)) errors["transaction_date"] = Json::array({"Tanggal tidak valid."});
      const auto description = bodyText(req, "description");
      if (!description) errors["description"] = Json::array({"Deskripsi wajib diisi."});
      const auto categoryId = bodyInteger(req, "finance_category_id");
      return server.state().write([&](StoreData& d) {
        FinanceTenant& f = financeTenant(d, req.slug);
        // The category must exist in this tenant and have the entry's type, so an income entry
        // cannot use an expense category; an absent id gives null and the same error.
        const FinanceCategoryRecord* category = categoryId ? f.category(int(*categoryId)) : nullptr;
        if (!category || category->type != type) errors["finance_category_id"] = Json::array({"Kategori tidak valid."});
        // Every check runs before anything is written, so an invalid request adds no entry and
        // leaves nextEntryId unchanged.
        if (!errors.empty()) return Reply::validation(errors);
        // The outlet comes from currentOutlet for the signed-in user, not from the body. category
        // cannot be null here because a null one would have added an error and returned above.
        f.entries.push_back({f.nextEntryId++, currentOutlet(d, req.userId, req.slug), category->id, type, amount,
                             *description, date, nowIso()});
        return Reply::json(201, Json{{"success", true},
                                     {"message", "Transaksi kas berhasil disimpan"},
                                     {"data", f.entryJson(f.entries.back())}});
      });
    });
  });

  server.route("GET", "/finance-categories", Scope::Owner, [&server](const Request& req) {
    const std::string type = req.queryValue("type").value_or("");
    return server.state().write([&](StoreData& d) {
      const FinanceTenant& f = financeTenant(d, req.slug);
      std::vector<const FinanceCategoryRecord*> rows;
      for (const auto& c : f.categories)
        if (type.empty() || c.type == type) rows.push_back(&c);
      // Orders by lower-cased name; stable_sort keeps categories whose names match ignoring case
      // in creation order.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const auto* a, const auto* b) { return lower(a->name) < lower(b->name); });
      Json data = Json::array();
      for (const auto* c : rows) data.push_back(Json{{"id", c->id}, {"name", c->name}, {"type", c->type}});
      return Reply::json(200, Json{{"success", true}, {"data", data}});
    });
  });

  server.route("POST", "/finance-categories", Scope::Owner, [&server](const Request& req) {
    return server.idempotency().once(req, [&] {
      const auto name = bodyText(req, "name");
      const std::string type = bodyText(req, "type").value_or("");
      Json errors = Json::object();
      // The 100 limit counts bytes via std::string::size, so a multi-byte character counts more
      // than once.
      if (!name) errors["name"] = Json::array({"Nama kategori wajib diisi."});
      else if (name->size() > 100) errors["name"] = Json::array({"Nama kategori paling banyak 100 karakter."});
      if (!validType(type)) errors["type"] = Json::array({"Jenis kategori tidak valid."});
      // Field errors return before the store lock is taken; only the duplicate check needs the
      // tenant's data.
      if (!errors.empty()) return Reply::validation(errors);
      return server.state().write([&](StoreData& d) {
        FinanceTenant& f = financeTenant(d, req.slug);
        // Duplicates are judged within one type and ignoring case: "sewa" clashes with the seeded
        // expense "Sewa", but an income category of that name could still be added.
        for (const auto& c : f.categories) {
          if (c.type == type && lower(c.name) == lower(*name))
            return Reply::validation(Json{{"name", Json::array({"Kategori dengan nama ini sudah ada."})}});
        }
        f.categories.push_back({f.nextCategoryId++, *name, type});
        const auto& c = f.categories.back();
        return Reply::json(201, Json{{"success", true},
                                     {"message", "Kategori berhasil dibuat"},
                                     {"data", {{"id", c.id}, {"name", c.name}, {"type", c.type}}}});
      });
    });
  });
}

}  // namespace devserver
