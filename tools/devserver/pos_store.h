#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "store_state.h"

// The point-of-sale data of one tenant in the stand-in: catalogue, stock,
// sales, open bills, customers, loyalty and till settings. Kept in a
// StoreData extension slot; reach it only inside StoreState::write.
namespace devserver {

struct OpenBillRecord {
  int id = 0;
  std::string invoiceNumber;
  std::string status = "open";  // "open", "settled", "void"
  int version = 1;
  int outletId = 0;
  std::optional<int> customerId;
  std::optional<std::string> orderName;
  std::optional<long long> guestCount;
  double discountAmount = 0;
  Json items = Json::array();  // sale lines as the server answers them
  std::string openedAt;
};

struct VoucherRecord {
  int id = 0;
  std::string code;
  std::string name;
  double percent = 0;  // 0: a flat amount
  double amount = 0;
  double maxDiscount = 0;  // 0: no cap
  double minTotal = 0;
  std::optional<int> customerId;  // a voucher given to one customer
  bool used = false;
};

struct PosTenant {
  Json categories = Json::array();
  std::vector<Json> products;
  std::map<int, Json> modifierGroups;  // product id → list of groups
  // (outlet, product, variant or 0) → quantity on hand
  std::map<std::tuple<int, int, int>, long long> stock;
  std::vector<Json> sales;
  std::vector<OpenBillRecord> bills;
  std::vector<Json> customers;
  Json paymentMethods = Json::array();
  Json loyaltySettings = Json::array();
  std::vector<VoucherRecord> vouchers;
  std::vector<Json> redemptions;
  Json posSettings = Json::object();
  int nextSaleId = 1;
  int nextBillId = 1;
  int nextCustomerId = 1;
  int nextLineId = 1;
};

struct PosData {
  std::map<std::string, PosTenant> tenants;
};

// The tenant's data, seeded with the demo catalogue on first use for the
// demo tenant (other tenants start empty).
PosTenant& posTenant(StoreData& data, const std::string& slug);

// Test helpers.
long long stockOf(StoreData& data, const std::string& slug, int outletId, int productId, int variantId = 0);
int saleCount(StoreData& data, const std::string& slug);

// Amounts as a server writes them: whole values as JSON integers, others as reals.
Json money(double value);
// "2026-12-15T08:30:00.000000Z" for now.
std::string nowIso();
// The outlet the request's user works in (its own, else the tenant's first).
int currentOutlet(const StoreData& data, int userId, const std::string& slug);

// Prices lines against the catalogue. On success fills `lines` (answer form)
// and `subtotal`; otherwise returns the validation errors.
std::optional<Json> priceLines(PosTenant& pos, const Json& items, Json& lines, double& subtotal);
// Takes the lines' quantities off the outlet's stock (products that keep stock).
void takeStock(PosTenant& pos, int outletId, const Json& lines);

}  // namespace devserver
