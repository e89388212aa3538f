/*
 * Holds the POS tenants' data in the StoreData extension slot, creating each on first lookup and
 * seeding the owner demo tenant with a catalogue, modifier groups, stock for two outlets,
 * customers, payment methods, loyalty settings, vouchers, reward claims and two past sales. It
 * also provides helpers shared with the routes: money turns whole amounts into integer JSON,
 * nowIso stamps the current time, and currentOutlet picks the outlet a user works in. priceLines
 * checks and prices a sale's item list against the catalogue, and takeStock then subtracts the
 * priced quantities from the outlet's stock.
 */
#include "pos_store.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace devserver {

namespace {

Json category(int id, const char* name, const char* slug) {
  return Json{{"id", id}, {"name", name}, {"slug", slug}, {"parent_id", nullptr}};
}

// Each variant carries one option entry whose id is ten times the variant id; priceLines reads the
// variant's display name from that first option.
Json variant(int id, int productId, const std::string& sku, Json price, int optionId, const char* value) {
  return Json{{"id", id},
              {"product_id", productId},
              {"sku", sku},
              {"barcode", nullptr},
              {"base_price", 9000},
              {"sell_price", std::move(price)},
              {"is_active", true},
              {"options", Json::array({Json{{"id", id * 10},
                                            {"product_variant_id", id},
                                            {"variant_option_id", optionId},
                                            {"variant_option",
                                             {{"id", optionId},
                                              {"variant_type_id", 1},
                                              {"value", value},
                                              {"variant_type", {{"id", 1}, {"name", "Ukuran"}}}}}}})}};
}

// Inactive options are kept in the data but findOption skips them, so a sale cannot choose them.
Json option(int id, int groupId, const char* name, Json price, bool active = true, bool isDefault = false) {
  return Json{{"id", id},
              {"modifier_group_id", groupId},
              {"name", name},
              {"price", std::move(price)},
              {"is_default", isDefault},
              {"is_active", active}};
}

// sort_order is set to the group id, so groups keep their seeded order.
Json group(int id, const char* name, bool required, int min, int max, Json options, bool active = true) {
  return Json{{"id", id},          {"name", name},        {"is_required", required}, {"min_select", min},
              {"max_select", max}, {"is_active", active}, {"sort_order", id},        {"options", std::move(options)}};
}

void seedDemo(PosTenant& pos) {
  pos.categories = Json::array({category(1, "Kopi", "kopi"), category(2, "Non-Kopi", "non-kopi"),
                                category(3, "Makanan", "makanan"), category(4, "Snack", "snack")});
  // Categories are copied before products are added so each product can embed its category by
  // position: categories[categoryId - 1] relies on ids 1 to 4 being seeded in that order.
  const Json categories = pos.categories;
  auto product = [&](int id, int categoryId, const char* name, const char* sku, Json price, const char* mode,
                     Json variants = Json::array()) {
    // Odd ids get an image path and even ids none; products in category 4 are not sent to the
    // kitchen.
    Json p{{"id", id},
           {"category_id", categoryId},
           {"brand_id", nullptr},
           {"name", name},
           {"sku", sku},
           {"barcode", "8990000" + std::to_string(id)},
           {"description", nullptr},
           {"base_price", 8000},
           {"sell_price", std::move(price)},
           {"unit", "pcs"},
           {"min_stock", 0},
           {"is_active", true},
           {"image", id % 2 ? Json("storage/products/" + std::to_string(id) + ".png") : Json(nullptr)},
           {"inventory_mode", mode},
           {"to_kitchen", categoryId != 4},
           {"category", categories[categoryId - 1]},
           {"variants", std::move(variants)}};
    pos.products.push_back(std::move(p));
  };
  // Sell prices mix integer and floating JSON numbers, for example 22000.0 and 20000.5; readers
  // use get<double>, which accepts both.
  product(1, 1, "Kopi Susu Senja", "KSS", 18000, "track_stock",
          Json::array({variant(11, 1, "KSS-R", 18000, 1, "Regular"), variant(12, 1, "KSS-L", 22000.0, 2, "Large")}));
  product(2, 1, "Americano", "AMR", 15000, "track_stock");
  product(3, 1, "Cappuccino", "CAP", 20000.5, "track_stock");
  product(4, 2, "Es Teh Manis", "ETM", 8000, "none");
  product(5, 2, "Matcha Latte", "MTL", 24000, "track_stock",
          Json::array({variant(51, 5, "MTL-H", 24000, 3, "Hot"), variant(52, 5, "MTL-I", 25000, 4, "Ice")}));
  product(6, 3, "Nasi Goreng Senja", "NGS", 25000, "recipe");
  product(7, 4, "Roti Bakar Cokelat", "RBC", 15000, "track_stock");
  product(8, 4, "Kentang Goreng", "KTG", 12000.0, "track_stock");
  product(9, 4, "Croissant", "CRS", 16000, "track_stock");
  product(10, 2, "Air Mineral", "AMN", 5000, "track_stock");

  // Modifier groups are keyed by product id, so only products 1, 2 and 6 offer add-ons; group 3 is
  // inactive, so none of its options can be chosen.
  pos.modifierGroups[1] =
      Json::array({group(1, "Topping", false, 0, 2,
                         Json::array({option(1, 1, "Keju", 3000), option(2, 1, "Boba", 4000, false),
                                      option(3, 1, "Extra Shot", 5000.0)})),
                   group(2, "Gula", true, 1, 1,
                         Json::array({option(4, 2, "Normal", 0, true, true), option(5, 2, "Less Sugar", 0),
                                      option(6, 2, "Tanpa Gula", 0)})),
                   group(3, "Promo Lama", false, 0, 1, Json::array({option(7, 3, "Gelas Besar", 2000)}), false)});
  pos.modifierGroups[2] =
      Json::array({group(4, "Tambahan", false, 0, 1, Json::array({option(8, 4, "Extra Shot", 5000)}))});
  pos.modifierGroups[6] = Json::array(
      {group(5, "Level Pedas", true, 1, 1, Json::array({option(9, 5, "Tidak Pedas", 0), option(10, 5, "Pedas", 0)})),
       group(6, "Lauk", false, 0, 2,
             Json::array({option(11, 6, "Telur Ceplok", 4000), option(12, 6, "Ayam Suwir", 7000.5)}))});

  // Both outlets; the branch has run out of croissants.
  for (int outlet : {demo::kMainOutletId, demo::kBranchOutletId}) {
    // Only track_stock products get stock entries. Example: Americano (id 2) starts at 42 in the
    // main outlet and 17 in the branch; a variant of product 1 starts at 40/2+1 = 21 in the main
    // outlet and 15/2+1 = 8 in the branch, the division dropping the half.
    const long long base = outlet == demo::kMainOutletId ? 40 : 15;
    for (const auto& p : pos.products) {
      if (p["inventory_mode"] != "track_stock") continue;
      const int id = p["id"].get<int>();
      if (p["variants"].empty()) {
        // The key uses variant 0 for a product without variants, the same key takeStock and
        // stockOf use.
        pos.stock[{outlet, id, 0}] = id == 9 && outlet == demo::kBranchOutletId ? 0 : base + id;
      } else {
        for (const auto& v : p["variants"]) pos.stock[{outlet, id, v["id"].get<int>()}] = base / 2 + id;
      }
    }
  }

  // total_spent is derived as points times 10000; outlet_membership_level is null whenever no
  // integer outlet points are given.
  auto customer = [&](const char* name, const char* phone, int points, Json outletPoints, const char* level) {
    const int id = pos.nextCustomerId++;
    const Json outletLevel = outletPoints.is_number_integer() ? Json(level) : Json(nullptr);
    pos.customers.push_back(Json{{"id", id},
                                 {"name", name},
                                 {"phone", phone},
                                 {"email", nullptr},
                                 {"address", nullptr},
                                 {"total_points", points},
                                 {"total_spent", points * 10000.0},
                                 {"membership_level", level},
                                 {"outlet_points", std::move(outletPoints)},
                                 {"outlet_membership_level", outletLevel}});
  };
  customer("Andi Pratama", "081311110001", 120, 80, "silver");
  customer("Siti Rahma", "081311110002", 40, nullptr, "bronze");
  customer("Dewi Lestari", "081311110003", 560, 300, "gold");
  customer("Bagus Wirawan", "081311110004", 5, 5, "bronze");

  pos.paymentMethods = Json::array({
      Json{{"id", 1}, {"code", "cash"}, {"name", "Tunai"}, {"is_cash", true}, {"is_active", true}},
      Json{{"id", 2}, {"code", "qris"}, {"name", "QRIS"}, {"is_cash", false}, {"is_active", true}},
      Json{{"id", 3}, {"code", "debit_card"}, {"name", "Kartu Debit"}, {"is_cash", false}, {"is_active", true}},
      Json{{"id", 4}, {"code", "gopay"}, {"name", "GoPay"}, {"is_cash", false}, {"is_active", true}},
      Json{{"id", 5}, {"code", "transfer_bca"}, {"name", "Transfer BCA"}, {"is_cash", false}, {"is_active", true}},
      Json{{"id", 6}, {"code", "ovo"}, {"name", "OVO"}, {"is_cash", false}, {"is_active", false}},
  });
  pos.loyaltySettings = Json::array({
      Json{{"id", 1},
           {"loyalty_type", "point"},
           {"is_active", true},
           {"points_per_amount", 1},
           {"amount_per_point", 10000},
           {"min_redeem_points", 50},
           {"point_expiry_days", 365}},
      Json{{"id", 2}, {"loyalty_type", "stamp"}, {"is_active", false}, {"stamp_target", 10}},
  });
  pos.vouchers = {VoucherRecord{1, "HEMAT10", "Hemat 10%", 10, 0, 10000, 20000, std::nullopt, false},
                  VoucherRecord{2, "GRATIS5K", "Potongan Rp5.000", 0, 5000, 0, 0, std::nullopt, false},
                  VoucherRecord{3, "ULTAH-ANDI", "Voucher Ulang Tahun", 0, 15000, 0, 0, 1, false}};

  // customerIndex is a position in the customers vector, not a customer id; the claim copies that
  // customer's id, name and phone.
  auto claim = [&](int id, int customerIndex, const char* reward, const char* type, int points, Json stock,
                   const char* status, Json redeemedAt) {
    const Json& c = pos.customers[customerIndex];
    pos.redemptions.push_back(Json{{"id", id},
                                   {"customer_id", c["id"]},
                                   {"outlet_id", demo::kMainOutletId},
                                   {"points_used", points},
                                   {"status", status},
                                   {"redeemed_at", std::move(redeemedAt)},
                                   {"created_at", "2026-12-1" + std::to_string(id) + "T02:15:00.000000Z"},
                                   {"customer", {{"id", c["id"]}, {"name", c["name"]}, {"phone", c["phone"]}}},
                                   {"reward_product",
                                    {{"id", id},
                                     {"name", reward},
                                     {"reward_type", type},
                                     {"stock", std::move(stock)},
                                     {"product", {{"id", 2}, {"name", "Americano"}}}}}});
  };
  claim(1, 0, "Gratis Americano", "point", 50, 12, "pending", nullptr);
  claim(2, 2, "", "point", 100, 0, "pending", nullptr);
  claim(3, 1, "Kopi ke-10 Gratis", "stamp", 10, nullptr, "pending", nullptr);
  claim(4, 2, "Gratis Croissant", "point", 80, 5, "redeemed", "2026-12-12T04:00:00.000000Z");
  claim(5, 3, "Gratis Americano", "point", 50, 12, "redeemed", "2026-12-13T09:30:00+07:00");

  pos.posSettings = Json{{"allow_zero_qty", false}, {"require_customer", false}, {"auto_print_receipt", true}};

  // Two sales of the day before, so the history and the report have rows.
  auto pastSale = [&](const char* invoice, const char* method, const char* status, double total, const char* at,
                      Json customerJson) {
    const int id = pos.nextSaleId++;
    pos.sales.push_back(Json{{"id", id},
                             {"invoice_number", invoice},
                             {"outlet_id", demo::kMainOutletId},
                             {"status", status},
                             {"subtotal", money(total)},
                             {"discount_amount", 0},
                             {"tax_amount", 0},
                             {"grand_total", total},
                             {"payment_method", method},
                             {"amount_paid", total},
                             {"change_amount", 0},
                             {"points_earned", 0},
                             {"customer", std::move(customerJson)},
                             {"cashier", {{"id", demo::kCashierUserId}, {"name", "Budi Kasir"}}},
                             {"created_at", at},
                             {"items", Json::array({Json{{"id", pos.nextLineId++},
                                                         {"product_id", 2},
                                                         {"product_variant_id", nullptr},
                                                         {"product_name", "Americano"},
                                                         {"variant_name", nullptr},
                                                         {"quantity", int(total / 15000)},
                                                         {"unit_price", 15000},
                                                         {"discount", 0},
                                                         {"subtotal", total},
                                                         {"modifiers", Json::array()}}})}});
  };
  pastSale("INV-20261214-0001", "cash", "completed", 30000, "2026-12-14T02:10:00.000000Z", nullptr);
  pastSale("INV-20261214-0002", "qris", "pending", 45000, "2026-12-14T07:45:12.123456Z",
           Json{{"id", 1}, {"name", "Andi Pratama"}});
}

}  // namespace

PosTenant& posTenant(StoreData& data, const std::string& slug) {
  auto& tenants = data.ext<PosData>().tenants;
  auto it = tenants.find(slug);
  if (it != tenants.end()) return it->second;
  PosTenant& pos = tenants[slug];
  // Only the owner demo slug is seeded; any other slug starts with empty data.
  if (slug == demo::kOwnerSlug) seedDemo(pos);
  return pos;
}

// A missing stock entry reads as 0. Calling this creates or seeds the tenant through posTenant if
// it was not there yet.
long long stockOf(StoreData& data, const std::string& slug, int outletId, int productId, int variantId) {
  const auto& stock = posTenant(data, slug).stock;
  auto it = stock.find({outletId, productId, variantId});
  return it == stock.end() ? 0 : it->second;
}

int saleCount(StoreData& data, const std::string& slug) { return int(posTenant(data, slug).sales.size()); }

// Example: 40500.0 becomes the integer 40500, while 20000.5, NaN, infinity and magnitudes of 1e15
// or more stay doubles.
Json money(double value) {
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15)
    return static_cast<long long>(value);
  return value;
}

std::string nowIso() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // The fraction is the microsecond count since the epoch modulo one million, so it matches the
  // whole second that to_time_t gives; gmtime_r makes the stamp UTC.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(micros));
  return buf;
}

// A user tied to an outlet gets that outlet; otherwise the tenant's first outlet, and 0 when the
// tenant is unknown or has no outlets.
int currentOutlet(const StoreData& data, int userId, const std::string& slug) {
  if (const auto* user = data.user(userId); user && user->outletId) return *user->outletId;
  const auto* tenant = data.tenant(slug);
  return tenant && !tenant->outlets.empty() ? tenant->outlets.front().id : 0;
}

namespace {

const Json* findProduct(const PosTenant& pos, long long id) {
  for (const auto& p : pos.products)
    if (p["id"].get<long long>() == id) return &p;
  return nullptr;
}

// Returns an option only when the product has groups and both the group and the option are active.
const Json* findOption(const PosTenant& pos, long long productId, long long optionId) {
  auto it = pos.modifierGroups.find(int(productId));
  if (it == pos.modifierGroups.end()) return nullptr;
  for (const auto& g : it->second) {
    if (!g["is_active"].get<bool>()) continue;
    for (const auto& o : g["options"])
      if (o["is_active"].get<bool>() && o["id"].get<long long>() == optionId) return &o;
  }
  return nullptr;
}

// Only JSON integers count, so 2.0 or "2" read as absent and the caller refuses them.
std::optional<long long> integerField(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long long>();
}

}  // namespace

// On a refusal, returns a validation body keyed by the path of the bad field, such as
// "items.1.quantity"; `lines` and `subtotal` then hold a partial result. Line and modifier ids are
// drawn from nextLineId as the lines are built, so a refusal at a later item still advances that
// counter.
std::optional<Json> priceLines(PosTenant& pos, const Json& items, Json& lines, double& subtotal) {
  auto invalid = [](const std::string& field, const std::string& text) { return Json{{field, Json::array({text})}}; };
  if (!items.is_array() || items.empty()) return invalid("items", "Item transaksi wajib diisi.");
  lines = Json::array();
  subtotal = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Json& item = items[i];
    const std::string at = "items." + std::to_string(i);
    if (!item.is_object()) return invalid(at, "Item tidak valid.");
    const auto productId = integerField(item, "product_id");
    const Json* product = productId ? findProduct(pos, *productId) : nullptr;
    if (!product) return invalid(at + ".product_id", "Produk tidak ditemukan.");
    const auto quantity = integerField(item, "quantity");
    if (!quantity || *quantity < 1) return invalid(at + ".quantity", "Jumlah minimal 1.");
    double price = (*product)["sell_price"].get<double>();
    Json variantName = nullptr;
    Json variantId = nullptr;
    // A variant id that is present but not an integer leaves vid empty, so no variant matches and
    // the line is refused.
    if (item.contains("product_variant_id") && !item["product_variant_id"].is_null()) {
      const auto vid = integerField(item, "product_variant_id");
      const Json* found = nullptr;
      for (const auto& v : (*product)["variants"])
        if (vid && v["id"].get<long long>() == *vid) found = &v;
      if (!found) return invalid(at + ".product_variant_id", "Varian tidak ditemukan.");
      price = (*found)["sell_price"].get<double>();
      variantName = (*found)["options"][0]["variant_option"]["value"];
      variantId = *vid;
    }
    double discount = 0;
    if (auto d = item.find("discount"); d != item.end() && !d->is_null()) {
      if (!d->is_number() || d->get<double>() < 0) return invalid(at + ".discount", "Diskon tidak valid.");
      discount = d->get<double>();
    }
    Json modifiers = Json::array();
    double addOns = 0;
    if (auto m = item.find("modifiers"); m != item.end() && !m->is_null()) {
      if (!m->is_array()) return invalid(at + ".modifiers", "Add-on tidak valid.");
      for (const auto& chosen : *m) {
        const auto optionId = chosen.is_object() ? integerField(chosen, "option_id") : std::nullopt;
        const Json* opt = optionId ? findOption(pos, *productId, *optionId) : nullptr;
        if (!opt) return invalid(at + ".modifiers", "Add-on tidak tersedia.");
        // The modifier quantity is recorded on the line but does not enter the price; each chosen
        // option's price is added once per unit of the item.
        const long long q = chosen.is_object() ? integerField(chosen, "quantity").value_or(1) : 1;
        addOns += (*opt)["price"].get<double>();
        modifiers.push_back(Json{{"id", pos.nextLineId++},
                                 {"modifier_option_id", *optionId},
                                 {"option_name", (*opt)["name"]},
                                 {"price", (*opt)["price"]},
                                 {"quantity", q}});
      }
    }
    const double base = price * double(*quantity);
    // The discount is an amount for the whole line and is capped at the line's base price, so the
    // base part never goes below zero.
    if (discount > base) discount = base;
    // Example: variant 12 at 22000, quantity 2, with the 3000 option and a 1000 discount: base
    // 44000, capped discount 1000, total 44000 - 1000 + 3000 * 2 = 49000.
    const double lineTotal = base - discount + addOns * double(*quantity);
    subtotal += lineTotal;
    lines.push_back(Json{{"id", pos.nextLineId++},
                         {"product_id", *productId},
                         {"product_variant_id", variantId},
                         {"product_name", (*product)["name"]},
                         {"variant_name", variantName},
                         {"quantity", *quantity},
                         {"unit_price", money(price)},
                         {"discount", money(discount)},
                         {"subtotal", lineTotal},
                         {"modifiers", modifiers}});
  }
  return std::nullopt;
}

void takeStock(PosTenant& pos, int outletId, const Json& lines) {
  for (const auto& line : lines) {
    const long long productId = line["product_id"].get<long long>();
    const Json* product = findProduct(pos, productId);
    // Products that are unknown or not in track_stock mode are skipped, so recipe and untracked
    // items leave stock alone.
    if (!product || (*product)["inventory_mode"] != "track_stock") continue;
    const int variantId = line["product_variant_id"].is_null() ? 0 : line["product_variant_id"].get<int>();
    // Subtracts with no floor at zero; a key not present yet is created at 0 by operator[] and so
    // goes negative.
    pos.stock[{outletId, int(productId), variantId}] -= line["quantity"].get<long long>();
  }
}

}  // namespace devserver
