#include <gtest/gtest.h>

#include "services/sales/customer_service.h"
#include "services/http/http_error.h"
#include "services/sales/loyalty_service.h"
#include "services/catalogue/modifier_service.h"
#include "services/sales/payment_method_service.h"
#include "services/catalogue/product_service.h"
#include "support/log_categories_on.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using kaveron::test::runTask;

namespace {

using CustomerLoyaltyTest = StandInFixture;

// Four customers are expected in all, and a search text of "dewi" narrows the list to one.
TEST_F(CustomerLoyaltyTest, CustomersFromThePaginatedAnswer) {
  const auto all = runTask(CustomerService().getCustomers());
  ASSERT_EQ(all.size(), 4);
  EXPECT_EQ(all[0].pointsAtOutlet(), 80);
  EXPECT_EQ(all[1].pointsAtOutlet(), 40);  // no outlet figure: the total
  EXPECT_EQ(runTask(CustomerService().getCustomers(QString("dewi"))).size(), 1);
}

TEST_F(CustomerLoyaltyTest, NewCustomer) {
  const Customer c = runTask(CustomerService().createCustomer("Rudi Hartono", "081399990000", QString("rudi@contoh.id")));
  EXPECT_GT(c.id, 0);
  EXPECT_EQ(c.name, "Rudi Hartono");

  // Each case must come back as a 422 whose "errors" object names the field in question.
  struct Case {
    const char* name;
    const char* phone;
    const char* field;
  } refused[] = {
      {"", "0813", "name"},
      {"Rudi", "081399990000", "phone"},
      {"Rudi", "08-13", "phone"},
  };
  // The second case reuses the phone given to the customer created above, and the third has a dash
  // in it; the first has an empty name.
  for (const auto& r : refused) {
    SCOPED_TRACE(r.field);
    try {
      runTask(CustomerService().createCustomer(r.name, r.phone));
      ADD_FAILURE() << "accepted";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.status(), 422);
      const Json& body = *e.response()->body;
      EXPECT_TRUE(body["errors"].contains(r.field));
    }
  }
  // The next POST gets a 201 with no "data". That is not a success: the service throws an
  // HttpError of its own making, with no response attached.
  server.script("POST", "/customers", Fault::reply(201, Json{{"message", "ok"}}), 1);
  try {
    runTask(CustomerService().createCustomer("Ani", "0811"));
    ADD_FAILURE() << "accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.message(), "Invalid customer creation response: data is null");
    EXPECT_FALSE(e.response());
  }
}

// The kaveron.sales category is switched on so the fallback messages checked at the end reach
// log().
TEST_F(CustomerLoyaltyTest, PaymentMethodsAndLoyaltyNeverFail) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.sales"};
  const auto methods = runTask(PaymentMethodService().getActive());
  ASSERT_EQ(methods.size(), 5);  // the inactive one is left out
  EXPECT_EQ(methods[0].icon(), PaymentMethod::Icon::cash);
  EXPECT_EQ(methods[1].icon(), PaymentMethod::Icon::qrCode);
  // The settings come back as an optional, so a failed read (nullopt) stays distinct from a
  // programme with no settings.
  EXPECT_EQ(runTask(LoyaltyService().getLoyaltySettings()).value_or(QList<LoyaltySettings>{}).size(), 2);
  EXPECT_EQ(runTask(LoyaltyService().getPendingRedemptionCount()), 3);

  server.script("GET", "/payment-methods", Fault::reply(500, Json{{"message", "x"}}), 1);
  EXPECT_TRUE(runTask(PaymentMethodService().getActive()).isEmpty());
  server.script("GET", "/loyalty/settings", Fault::reply(503, Json{{"message", "x"}}), 1);
  EXPECT_FALSE(runTask(LoyaltyService().getLoyaltySettings()).has_value()) << "a failed read is no empty programme";
  server.script("GET", "/loyalty/redemptions", Fault::reply(500, Json{{"message", "x"}}), 1);
  EXPECT_EQ(runTask(LoyaltyService().getPendingRedemptionCount()), 0);
  // A count below 0 means nothing is pending.
  for (const Json& total : {Json(-1), Json(-2.5), Json(-9223372036854775807LL)}) {
    SCOPED_TRACE(total.dump());
    server.script("GET", "/loyalty/redemptions",
                  Fault::reply(200, Json{{"meta", {{"total", total}}}, {"data", Json::array()}}), 1);
    EXPECT_EQ(runTask(LoyaltyService().getPendingRedemptionCount()), 0);
  }
  const QString lines = log().join("\n");
  EXPECT_TRUE(lines.contains("[PaymentMethodService] gagal memuat metode bayar: "));
  EXPECT_TRUE(lines.contains("[LoyaltyService] Error fetching settings: "));
  EXPECT_TRUE(lines.contains("[LoyaltyService] Error counting pending redemptions: "));
}

TEST_F(CustomerLoyaltyTest, VoucherAndClaims) {
  // The code is trimmed and upper-cased; the 5000 discount is 10% of the 50000 passed in.
  const AppliedVoucher v = runTask(LoyaltyService().validateVoucher(" hemat10", 2, 50000));
  EXPECT_EQ(v.code, "HEMAT10");
  EXPECT_DOUBLE_EQ(v.discount, 5000);
  EXPECT_EQ(v.name, "Hemat 10%");
  try {
    runTask(LoyaltyService().validateVoucher("ultah-andi", 2, 50000));
    ADD_FAILURE() << "another customer's voucher accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 422);
    // A refusal carries the server's own message.
    EXPECT_TRUE(e.serverMessage());
  }

  const auto pending = runTask(LoyaltyService().getRedemptions("pending"));
  ASSERT_EQ(pending.size(), 3);
  EXPECT_EQ(pending[1].rewardName, "Americano");  // the reward's own name is blank
  EXPECT_TRUE(pending[1].rewardSoldOut());
  // Confirming the first claim drops the pending count from 3 to 2. A second confirm of the same
  // claim throws, because it is no longer pending.
  runTask(LoyaltyService().confirmRedemption(pending[0].id));
  EXPECT_EQ(runTask(LoyaltyService().getPendingRedemptionCount()), 2);
  EXPECT_THROW(runTask(LoyaltyService().confirmRedemption(pending[0].id)), HttpError);
}

TEST_F(CustomerLoyaltyTest, AddOnGroups) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.catalogue"};
  // Inactive groups and inactive options are left out on the client's side of the answer.
  const auto groups = runTask(ModifierService().getForProduct(1));
  ASSERT_EQ(groups.size(), 2);             // "Promo Lama" is inactive
  ASSERT_EQ(groups[0].options.size(), 2);  // "Boba" is inactive
  EXPECT_EQ(groups[0].options[1].name, "Extra Shot");
  EXPECT_TRUE(groups[1].isRequired);

  // Without the kitchen module: 403, an empty list, and nothing printed.
  server.state().setTenantModules(devserver::demo::kOwnerSlug, {"loyalty"});
  clearLog();
  EXPECT_TRUE(runTask(ModifierService().getForProduct(1)).isEmpty());
  // Two recorded requests, the earlier one and this one, show the 403 was really fetched and not
  // skipped before sending.
  EXPECT_EQ(server.requestsTo("GET", "/products/1/modifier-groups").size(), 2u);
  EXPECT_FALSE(log().join("\n").contains("[ModifierService]"));

  server.script("GET", "/products/{id}/modifier-groups", Fault::reply(500, Json{{"message", "x"}}), 1);
  EXPECT_TRUE(runTask(ModifierService().getForProduct(1)).isEmpty());
  // A group with only a string id cannot be read. It gives an empty list under the "Unexpected
  // error" line, not the fetch-error line that the 500 above produced.
  server.script("GET", "/products/{id}/modifier-groups", Fault::reply(200, Json{{"data", {{{"id", "1"}}}}}), 1);
  EXPECT_TRUE(runTask(ModifierService().getForProduct(1)).isEmpty());
  const QString lines = log().join("\n");
  EXPECT_TRUE(lines.contains("[ModifierService] Error fetching modifiers: "));
  EXPECT_TRUE(lines.contains("[ModifierService] Unexpected error: "));
}

TEST_F(CustomerLoyaltyTest, ProductsFromTheStandIn) {
  const auto all = runTask(ProductService().getProducts());
  ASSERT_EQ(all.size(), 10);
  EXPECT_EQ(all[0].variants.size(), 2);
  EXPECT_EQ(all[0].variants[1].displayName(), "Large");
  EXPECT_TRUE(all[5].isRecipe());
  // The first argument narrows the ten products to three, and a search text of "kopi" narrows them
  // to one.
  EXPECT_EQ(runTask(ProductService().getProducts(4)).size(), 3);
  EXPECT_EQ(runTask(ProductService().getProducts(std::nullopt, QString("kopi"))).size(), 1);

  server.script("GET", "/products", Fault::reply(500, Json{{"message", "x"}}), 1);
  // Unlike the add-on groups, a failed product read is not swallowed.
  EXPECT_THROW(runTask(ProductService().getProducts()), HttpError);
}

}  // namespace
