// What the catalogue, sales, customer and loyalty services put on the wire,
// read back from the stand-in's recorder.
#include <gtest/gtest.h>

#include "models/create_sale_request.h"
#include "services/http/http_error.h"
#include "services/catalogue/category_service.h"
#include "services/sales/customer_service.h"
#include "services/sales/loyalty_service.h"
#include "services/sales/payment_method_service.h"
#include "services/catalogue/pos_settings_service.h"
#include "services/session/preferences.h"
#include "services/catalogue/product_service.h"
#include "services/sales/sale_service.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using kaveron::test::runTask;

namespace {

using Pairs = devserver::QueryPairs;

// Adds one helper on top of StandInFixture, whose `server` member records the requests the
// services make so tests can read their method, path, query, body and headers.
class PosRequestsTest : public StandInFixture {
 protected:
  // The query of the one request to `path` since the last call.
  Pairs lastQuery(const char* method, const char* path) {
    const auto seen = server.requestsTo(method, path);
    // Clearing here means each lookup sees only requests made after the previous lookup, so one
    // call's request cannot be counted again in the next case.
    server.clearRecorded();
    // Zero or several matching requests fail the test but let the loop go on. The empty pairs
    // returned then also fail the caller's comparison, unless an empty query was expected.
    if (seen.size() != 1) {
      ADD_FAILURE() << seen.size() << " requests to " << path;
      return {};
    }
    return seen.front().query;
  }
};

// Each case stores or removes outlet_id, makes one service call and compares the query of the
// single request it sent. The cases show that the outlet goes out only when the stored value is
// above zero: 1 and 2 are sent, while 0, -4 and a missing value are not. Empty searches and empty
// dates are dropped, category 0 is still sent, and three endpoints never carry the outlet.
TEST_F(PosRequestsTest, QueryOrderAndPresence) {
  struct Case {
    const char* name;
    std::optional<qint64> outlet;  // stored "outlet_id"; nullopt: none stored
    std::function<void()> call;
    const char* method;
    const char* path;
    Pairs query;
  };
  // clang-format off
  const Case cases[] = {
      {"products with category 0 and a search full of separators", 1,
       [] { runTask(ProductService().getProducts(0, QString("a&b=c+d"))); }, "GET", "/products",
       {{"page", "1"}, {"per_page", "50"}, {"outlet_id", "1"}, {"category_id", "0"}, {"search", "a&b=c+d"}}},
      {"products with an empty search and no outlet", 0, [] { runTask(ProductService().getProducts(std::nullopt, QString())); },
       "GET", "/products", {{"page", "1"}, {"per_page", "50"}}},
      {"products with a negative outlet", -4, [] { runTask(ProductService().getProducts(3)); }, "GET", "/products",
       {{"page", "1"}, {"per_page", "50"}, {"category_id", "3"}}},
      {"categories", 2, [] { runTask(CategoryService().getCategories()); }, "GET", "/categories",
       {{"per_page", "100"}, {"outlet_id", "2"}}},
      {"categories without an outlet", std::nullopt, [] { runTask(CategoryService().getCategories()); }, "GET",
       "/categories", {{"per_page", "100"}}},
      {"sales list", 1, [] { runTask(SaleService().getSales("2026-12-01", "2026-12-15", 100)); }, "GET", "/sales",
       {{"page", "1"}, {"per_page", "100"}, {"sort_by", "created_at"}, {"order", "desc"}, {"outlet_id", "1"},
        {"start_date", "2026-12-01"}, {"end_date", "2026-12-15"}}},
      {"sales list without dates", 0, [] { runTask(SaleService().getSales("", "", 500)); }, "GET", "/sales",
       {{"page", "1"}, {"per_page", "500"}, {"sort_by", "created_at"}, {"order", "desc"}}},
      {"customers", 1, [] { runTask(CustomerService().getCustomers(QString("Siti Rahma"))); }, "GET", "/customers",
       {{"per_page", "50"}, {"outlet_id", "1"}, {"search", "Siti Rahma"}}},
      {"customers without search", 1, [] { runTask(CustomerService().getCustomers(QString())); }, "GET", "/customers",
       {{"per_page", "50"}, {"outlet_id", "1"}}},
      {"loyalty settings", 1, [] { runTask(LoyaltyService().getLoyaltySettings()); }, "GET", "/loyalty/settings",
       {{"outlet_id", "1"}}},
      {"voucher trimmed and in capitals", 1, [] { runTask(LoyaltyService().validateVoucher("  hemat10 ", 3, 45000)); },
       "GET", "/loyalty/vouchers/validate",
       {{"code", "HEMAT10"}, {"customer_id", "3"}, {"total", "45000.0"}, {"outlet_id", "1"}}},
      {"claims", 1, [] { runTask(LoyaltyService().getRedemptions("pending")); }, "GET", "/loyalty/redemptions",
       {{"per_page", "50"}, {"outlet_id", "1"}, {"type", "pending"}}},
      {"pending claim count", 2, [] { runTask(LoyaltyService().getPendingRedemptionCount()); }, "GET",
       "/loyalty/redemptions", {{"status", "pending"}, {"per_page", "1"}, {"outlet_id", "2"}}},
      {"payment methods never send the outlet", 1, [] { runTask(PaymentMethodService().getActive()); }, "GET",
       "/payment-methods", {}},
      {"POS settings never send the outlet", 1, [] { runTask(PosSettingsService::instance().getSettings()); }, "GET",
       "/pos-settings", {}},
      {"open bills never send the outlet", 1, [] { runTask(SaleService().listOpenBills()); }, "GET", "/bills", {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Preferences persist between cases, so a case without an outlet must remove the previous
    // case's value rather than inherit it.
    if (c.outlet) Preferences::setInt("outlet_id", *c.outlet);
    else Preferences::remove("outlet_id");
    // Drops anything recorded before the call, so lastQuery counts only this call's request.
    server.clearRecorded();
    c.call();
    // Comparing decoded pairs means the "a&b=c+d" search matches only if the service escapes those
    // separators on the wire. The voucher case likewise expects its code trimmed and upper-cased,
    // and its total written as 45000.0.
    EXPECT_EQ(lastQuery(c.method, c.path), c.query);
  }
}

// Compares the exact JSON text POSTed to /sales, so key order, left-out keys and number forms all
// count. Money goes out as doubles (2000.0, 100000.0), while ids, quantities and points_redeemed
// stay integers.
TEST_F(PosRequestsTest, SaleBodyKeyOrderAndNumberForms) {
  CartItem coffee;
  coffee.product.id = 1;
  coffee.product.sellPrice = 18000;
  ProductVariant large;
  large.id = 12;
  large.sellPrice = 22000;
  // The variant's 22000 replaces the product's 18000. The coffee discount of 4400.0 in the body is
  // 10 percent of 22000 × 2, with the 3000 and 5000 modifier prices left out.
  coffee.variant = large;
  coffee.modifiers = {{1, "Keju", 3000, 1}, {3, "Extra Shot", 5000, 1}};
  coffee.quantity = 2;
  coffee.discountType = DiscountType::percent;
  coffee.discountValue = 10;

  // Tea keeps the default discount type and quantity: its discountValue 1000 goes out as 1000.0
  // and its quantity as 1, with no variant or modifiers keys.
  CartItem tea;
  tea.product.id = 4;
  tea.product.sellPrice = 8000;
  tea.discountValue = 1000;

  CreateSaleRequest request;
  request.customerId = 1;
  request.paymentMethod = "cash";
  request.discountAmount = 2000;
  request.amountPaid = 100000;
  request.loyaltyType = "point";
  // Whitespace around the voucher is trimmed before sending, and the blank order name leaves no
  // key for it at all. The unset tax and points still appear, as 0.0 and 0.
  request.voucherCode = " GRATIS5K ";
  request.orderName = "   ";
  request.items = {coffee.toSaleItem(), tea.toSaleItem()};

  // The second argument travels as the Idempotency-Key header, checked below.
  const SaleResponse sale = runTask(SaleService().createSale(request, "k-1"));
  const auto posted = server.requestsTo("POST", "/sales");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].body,
            R"({"customer_id":1,"payment_method":"cash","discount_amount":2000.0,"tax_amount":0.0,"amount_paid":100000.0,)"
            R"("points_redeemed":0,"loyalty_type":"point","voucher_code":"GRATIS5K","items":[)"
            R"({"product_id":1,"product_variant_id":12,"quantity":2,"discount":4400.0,)"
            R"("modifiers":[{"option_id":1,"quantity":1},{"option_id":3,"quantity":1}]},)"
            R"({"product_id":4,"quantity":1,"discount":1000.0}]})");
  EXPECT_EQ(posted[0].header("Idempotency-Key"), "k-1");
  // The sale sends no query pairs at all; everything is in the body.
  EXPECT_EQ(posted[0].query, Pairs{});

  // The stand-in prices the same lines the cart does.
  EXPECT_DOUBLE_EQ(sale.subtotal, coffee.subtotal() + tea.subtotal());
  EXPECT_DOUBLE_EQ(sale.grandTotal, coffee.subtotal() + tea.subtotal() - 2000 - 5000);
  EXPECT_EQ(sale.items.size(), 2);
  EXPECT_EQ(sale.items[0].variantName, QString("Large"));
  // Modifier labels carry a "+ " prefix before the option name.
  EXPECT_EQ(sale.items[0].modifiers[1].label(), "+ Extra Shot");
  EXPECT_EQ(sale.customerName, QString("Andi Pratama"));
  EXPECT_TRUE(sale.createdAt);
}

// Checks the bodies of the other writes: empty optional fields are left out and text fields are
// trimmed before sending.
TEST_F(PosRequestsTest, OtherBodies) {
  // The empty third argument leaves no key in the body, while name, phone and address keep the
  // order given.
  runTask(CustomerService().createCustomer("Rudi", "0813999", QString(""), QString("Jl. Dago 1")));
  EXPECT_EQ(server.requestsTo("POST", "/customers").at(0).body,
            R"({"name":"Rudi","phone":"0813999","address":"Jl. Dago 1"})");

  EXPECT_EQ(runTask(SaleService().confirmPayment(2, "  ")).status, "completed");
  // Already paid now: refused, but the body is what counts here.
  EXPECT_THROW(runTask(SaleService().confirmPayment(2, " REF-1 ")), HttpError);
  const auto confirms = server.requestsTo("POST", "/sales/{id}/confirm-payment");
  ASSERT_EQ(confirms.size(), 2u);
  EXPECT_EQ(confirms[0].body, "{}");
  // The second confirm carries the trimmed reference; it is recorded even though the server
  // refused it.
  EXPECT_EQ(confirms[1].body, R"({"payment_reference":"REF-1"})");

  // Confirming claim 1 sends a PUT with the id in the path and a fixed redeemed status.
  runTask(LoyaltyService().confirmRedemption(1));
  const auto claims = server.requestsTo("PUT", "/loyalty/redemptions/1/status");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].body, R"({"status":"redeemed"})");

  // Starting from the defaults, copyWith sets the first and third fields and keeps the second
  // (nullopt), so require_customer goes out as its default false. The settings travel only in the
  // body.
  runTask(PosSettingsService::instance().saveSettings(PosSettings{}.copyWith(true, std::nullopt, false)));
  EXPECT_EQ(server.requestsTo("POST", "/pos-settings").at(0).body,
            R"({"allow_zero_qty":true,"require_customer":false,"auto_print_receipt":false})");
  EXPECT_TRUE(server.requestsTo("POST", "/pos-settings").at(0).query.empty());
}

}  // namespace
