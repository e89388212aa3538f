// The cashier's controller under the cashier tab, against the stand-in: the
// outlet switch, resuming, the stock rule and the add-ons it asks for.
#include <gtest/gtest.h>

#include "models/open_bill.h"
#include "navigation/app_lifecycle.h"
#include "screens/pos/cart_badge.h"
#include "screens/pos/pos_screen_fixture.h"
#include "services/session/preferences.h"
#include "services/session/session_clock.h"
#include "support/run_task.h"

using devserver::Fault;

namespace {

// Every test opens the POS screen through the fixture and drives the PosController under it.
class PosControllerTest : public PosScreenFixture {};

}  // namespace

TEST_F(PosControllerTest, OutletSwitchEmptiesTheTransactionAtOnceAndReloads) {
  open();
  PosController* s = screen->controller();
  // The previous outlet's bill: left, so it takes no line of this one.
  OpenBill previous;
  previous.id = 77;
  s->enterBillMode(previous);
  kaveron::test::runTask(s->addToCart(product(2)));
  ASSERT_EQ(s->cart().size(), 1);
  Customer c;
  c.id = 1;
  c.name = "Andi";
  s->cart().setCustomer(c);
  s->cart().setLoyalty(QStringLiteral("point"), AppliedVoucher{});
  s->cart().setGlobalDiscount(DiscountType::percent, 10);

  // The switch writes the new outlet to the preferences and then calls refreshAfterOutletSwitch.
  // The count taken before lets the test expect exactly one product reload.
  const int before = productRequests();
  Preferences::setInt("outlet_id", devserver::demo::kBranchOutletId);
  Preferences::setString("outlet_name", "Kopi Senja Cabang");
  screen->refreshAfterOutletSwitch();
  // The cart, customer, loyalty, voucher and bill mode are cleared before the reload finishes, and
  // the discount falls back to nominal 0.
  EXPECT_TRUE(s->cart().isEmpty());
  EXPECT_FALSE(s->cart().customer());
  EXPECT_FALSE(s->cart().loyaltyType());
  EXPECT_FALSE(s->cart().voucher());
  EXPECT_EQ(s->cart().discountType(), DiscountType::nominal);
  EXPECT_EQ(s->cart().discountValue(), 0);
  EXPECT_FALSE(s->isBillMode());
  EXPECT_EQ(s->outletName(), "Kopi Senja Cabang");
  EXPECT_TRUE(s->catalogue().isLoadingProducts());
  ASSERT_TRUE(waitFor([&] { return productRequests() == before + 1 && !s->catalogue().isLoadingProducts(); }));
  // The branch has run out of croissants.
  EXPECT_EQ(s->catalogue().stockMap().quantity("9"), 0);
  // With the cart emptied, the badge goes to its hidden state.
  EXPECT_TRUE(waitFor([&] { return !screen->cartBadge()->isShownState(); }));
}

TEST_F(PosControllerTest, ResumeWithAnInvalidSessionReturnsToSignIn) {
  open();
  // Sets the clock eight days ahead, which the test expects to make the session invalid.
  const qint64 later = SessionClock::nowMs() + 8LL * 24 * 3600 * 1000;
  SessionClock::setForTesting([later] { return later; });
  emit AppLifecycle::instance().resumed();
  const bool signedOut = waitFor([&] { return topRouteClass() == "LoginScreen"; }, 3000);
  // Restores the clock before the assertion, so a failed wait cannot leave later tests on the
  // shifted time.
  SessionClock::setForTesting(nullptr);
  EXPECT_TRUE(signedOut);
}

TEST_F(PosControllerTest, ResumeWithAValidSessionReloads) {
  open();
  const int before = productRequests();
  emit AppLifecycle::instance().resumed();
  EXPECT_TRUE(waitFor(
      [&] { return productRequests() == before + 1 && !screen->controller()->catalogue().isLoadingProducts(); }));
  EXPECT_EQ(topRouteClass(), "PosScreen");
}

TEST_F(PosControllerTest, StockRuleRefusesWithTheNumberLeft) {
  open();
  // One piece of product 10 is on hand, and the catalogue reload picks up that figure before the
  // taps.
  setStock(10, 1);
  kaveron::test::runTask(screen->controller()->catalogue().loadProducts());
  kaveron::test::runTask(screen->controller()->addToCart(product(10)));
  // The second tap would make 2 pieces against 1 on hand, so the line stays at 1 and the snack
  // gives the number left.
  kaveron::test::runTask(screen->controller()->addToCart(product(10)));
  EXPECT_EQ(screen->controller()->cart().lines().value(0).quantity, 1);
  EXPECT_EQ(snackText(), "Stok tidak mencukupi. Stok tersedia: 1");
}

TEST_F(PosControllerTest, AddonListThatFailsToLoadAddsAPlainLine) {
  open(true);
  // The add-on list answers 500, yet both taps still add, merging into one plain line without
  // leaving the POS screen.
  server.script("GET", "/products/{id}/modifier-groups", Fault::reply(500, {{"message", "down"}}));
  kaveron::test::runTask(screen->controller()->addToCart(product(2)));
  kaveron::test::runTask(screen->controller()->addToCart(product(2)));
  ASSERT_EQ(screen->controller()->cart().size(), 1);
  EXPECT_EQ(screen->controller()->cart().lines()[0].quantity, 2);
  EXPECT_TRUE(screen->controller()->cart().lines()[0].modifiers.isEmpty());
  EXPECT_EQ(topRouteClass(), "PosScreen");
}
