/*
 * Registers the owner-scoped product, category, add-on and stock lists. Each handler resolves the
 * tenant's catalogue with posTenant under the store's write access. The two paged lists share
 * pageMeta, clamp per_page to 1..100 and treat a page below 1 as page 1. Add-on groups are refused
 * unless the signed-in user's modules include kitchen.
 */
#include <algorithm>
#include <cctype>

#include "dev_server.h"
#include "pos_store.h"
#include "route_files.h"
#include "route_helpers.h"

// The catalogue and stock of the demo tenant: products (paged, by category or
// search), categories, add-on groups and the stock of each outlet.
namespace devserver {

namespace {

// The last page is total divided by perPage, rounded up, and never below 1. For example, 31 rows
// at 15 a page give (31+14)/15 = 3, and 0 rows still give 1.
Json pageMeta(long long page, long long perPage, long long total) {
  const long long last = std::max<long long>(1, (total + perPage - 1) / perPage);
  return Json{{"current_page", page}, {"per_page", perPage}, {"total", total}, {"last_page", last}};
}

// Returns false when the request's user id matches no user, so add-ons are refused rather than
// failing.
bool hasKitchen(const StoreData& d, const Request& req) {
  const auto* user = d.user(req.userId);
  if (!user) return false;
  const auto modules = d.modulesOf(*user);
  return std::find(modules.begin(), modules.end(), "kitchen") != modules.end();
}

}  // namespace

void registerCatalogueRoutes(DevServer& server) {
  server.route("GET", "/products", Scope::Owner, [&server](const Request& req) {
    const long long page = std::max<long long>(1, queryInteger(req, "page").value_or(1));
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 100);
    const auto categoryId = queryInteger(req, "category_id");
    // The term is trimmed and lower-cased once, and each name and sku is lower-cased as it is
    // compared, so matching ignores case.
    const std::string search = lower(trimmed(req.queryValue("search").value_or("")));
    return server.state().write([&](StoreData& d) {
      const PosTenant& pos = posTenant(d, req.slug);
      std::vector<const Json*> matching;
      for (const auto& p : pos.products) {
        // Category 0 is "no category": nothing of the demo catalogue.
        if (categoryId && p["category_id"].get<long long>() != *categoryId) continue;
        if (!search.empty() && lower(p["name"].get<std::string>()).find(search) == std::string::npos &&
            lower(p["sku"].get<std::string>()).find(search) == std::string::npos)
          continue;
        matching.push_back(&p);
      }
      Json data = Json::array();
      const auto total = static_cast<long long>(matching.size());
      // Only the requested slice is copied. Page 2 at 15 a page copies indices 15 to 29, or up to
      // the last match. A page past the end gives an empty array while total still counts every
      // match.
      for (long long i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) data.push_back(*matching[i]);
      return Reply::json(200, Json{{"success", true}, {"data", data}, {"meta", pageMeta(page, perPage, total)}});
    });
  });

  server.route("GET", "/categories", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      return Reply::json(200, Json{{"success", true}, {"data", posTenant(d, req.slug).categories}});
    });
  });

  server.route("GET", "/products/{id}/modifier-groups", Scope::Owner, [&server](const Request& req) {
    return server.state().write([&](StoreData& d) {
      if (!hasKitchen(d, req)) return Reply::message(403, "Fitur add-on membutuhkan modul dapur.");
      const PosTenant& pos = posTenant(d, req.slug);
      const std::string id = req.param("id");
      const auto product = std::find_if(pos.products.begin(), pos.products.end(),
                                        [&](const Json& p) { return std::to_string(p["id"].get<long long>()) == id; });
      if (product == pos.products.end()) return Reply::message(404, "Produk tidak ditemukan.");
      auto it = pos.modifierGroups.find((*product)["id"].get<int>());
      // A product with no group entry gets an empty array, not a 404.
      return Reply::json(
          200, Json{{"success", true}, {"data", it == pos.modifierGroups.end() ? Json::array() : it->second}});
    });
  });

  server.route("GET", "/stocks", Scope::Owner, [&server](const Request& req) {
    const auto outletId = queryInteger(req, "outlet_id");
    if (!outletId || *outletId < 1) return Reply::validation(Json{{"outlet_id", Json::array({"Outlet wajib diisi."})}});
    const long long page = std::max<long long>(1, queryInteger(req, "page").value_or(1));
    const long long perPage = std::clamp<long long>(queryInteger(req, "per_page").value_or(15), 1, 100);
    return server.state().write([&](StoreData& d) {
      const PosTenant& pos = posTenant(d, req.slug);
      Json rows = Json::array();
      long long index = 0;
      long long total = 0;
      for (const auto& [key, quantity] : pos.stock) {
        const auto& [outlet, product, variantId] = key;
        if (outlet != *outletId) continue;
        ++total;
        // Every row of the outlet counts toward total, but only rows after the skipped pages, up
        // to perPage of them, are emitted. Each emitted id is the running match count.
        if (index++ < (page - 1) * perPage || rows.size() >= std::size_t(perPage)) continue;
        rows.push_back(Json{{"id", total},
                            {"outlet_id", outlet},
                            {"product_id", product},
                            {"product_variant_id", variantId ? Json(variantId) : Json(nullptr)},
                            // Some rows come as reals, as a decimal column would give them.
                            {"quantity", variantId ? Json(double(quantity)) : Json(quantity)},
                            {"min_stock", 0}});
      }
      return Reply::json(200, Json{{"success", true}, {"data", rows}, {"meta", pageMeta(page, perPage, total)}});
    });
  });
}

}  // namespace devserver
