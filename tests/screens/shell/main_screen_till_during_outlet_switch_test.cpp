// An owner switches outlet and goes back to the till before the switch's
// answer is in (the server has switched already): the cashier tab says the
// switch is pending and sells nothing, and the answer moves the till to the
// new outlet, its name and its stock, before anything can be sold there.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>

#include <chrono>

#include "screens/pos/cart_badge.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/shell/settings_screen.h"
#include "support/screen_settle.h"
#include "till_shell_fixture.h"
#include "widgets/app_bar.h"
#include "widgets/outlet_switcher_sheet.h"
#include "widgets/outlet_tile.h"
#include "widgets/page_scaffold.h"
#include "widgets/settings_menu_tile.h"

using namespace std::chrono_literals;
namespace demo = devserver::demo;

namespace {

using TillDuringOutletSwitchTest = TillShellFixture;

TEST_F(TillDuringOutletSwitchTest, APendingSwitchSellsNothingAndItsAnswerMovesTheTillFirst) {
  const int salesBefore = sales();
  openShell();
  ASSERT_EQ(tileStock(kCroissant), 49) << "the main outlet's croissants";
  tapTile(kCroissant);

  // Pengaturan → Pindah Outlet → the branch; the server switches at once and
  // its answer is late.
  clickTab(QStringLiteral("Pengaturan"));
  SettingsScreen* settings = shell->settingsScreen();
  ASSERT_TRUE(waitFor([&] { return settings->outlets().size() == 2; }));
  QTest::mouseClick(settings->menuTile(QStringLiteral("Pindah Outlet")), Qt::LeftButton);
  auto* sheet = qobject_cast<OutletSwitcherSheet*>(settings->outletSheet().content());
  ASSERT_NE(sheet, nullptr);
  OutletTile* branch = nullptr;
  for (OutletTile* tile : sheet->tiles())
    if (tile->outlet().id == demo::kBranchOutletId) branch = tile;
  ASSERT_NE(branch, nullptr);
  const QString branchName = branch->outlet().name;
  server.script("POST", "/auth/switch-outlet", devserver::Fault::applyThenStall(3000ms), 1);
  // The till's reload on its tab, still for the old outlet, comes back after
  // the switch's answer.
  server.script("GET", "/stocks", devserver::Fault::delay(4000ms), 1);
  QTest::mouseClick(branch, Qt::LeftButton);
  ASSERT_TRUE(settings->switchingOutletId().has_value());

  // Back to Kasir: it says the switch is pending and takes no sale.
  clickTab(QStringLiteral("Kasir"));
  ASSERT_EQ(shell->shownPage(), pos());
  ASSERT_TRUE(till()->isOutletSwitchPending());
  EXPECT_TRUE(pos()->sellingBlockedBar()->isVisible());
  EXPECT_EQ(till()->blockedText(), PosController::kSwitchingText);
  if (ProductCard* croissant = pos()->cardFor(kCroissant)) QTest::mouseClick(croissant, Qt::LeftButton);
  QTest::mouseClick(pos()->cartBadge(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return checkout()->cartPage() && checkout()->cartPage()->sheet(); }));
  EXPECT_EQ(till()->cart().lines().at(0).quantity, 1) << "the tile took no piece";
  QPushButton* pay = checkout()->cartPage()->sheet()->checkoutButton();
  EXPECT_FALSE(pay->isEnabled()) << "\"Bayar\" looks as it is";
  QTest::mouseClick(pay, Qt::LeftButton);
  checkout()->cartPage()->handleCheckout();
  EXPECT_EQ(nav.snackBars().currentText(), PosController::kSwitchingText);
  EXPECT_EQ(qobject_cast<CustomerPage*>(nav.currentContext()), nullptr);
  ASSERT_TRUE(settings->switchingOutletId().has_value()) << "the answer came too soon for the test";

  // The answer: the hold lifts only with the old outlet's cart and stock gone.
  ASSERT_TRUE(waitFor([&] { return !till()->isOutletSwitchPending(); }, 10000));
  const auto answered = std::chrono::system_clock::now();
  EXPECT_EQ(till()->outletName(), branchName);
  EXPECT_EQ(pos()->scaffold()->appBar()->subtitle(), branchName);
  EXPECT_EQ(shell->outletName(), branchName);
  EXPECT_TRUE(till()->cart().isEmpty());
  EXPECT_TRUE(till()->catalogue().products().isEmpty()) << "nothing of the old outlet's catalogue to tap";
  EXPECT_NE(pos()->body(), PosScreen::Body::Grid);
  EXPECT_FALSE(pos()->sellingBlockedBar()->isVisible());
  // Once the late reload for the old outlet is in too, the branch's stock stands.
  ASSERT_TRUE(kaveron::test::waitUntilSettled(*shell, server));
  EXPECT_EQ(tileStock(kCroissant), 0);
  EXPECT_EQ(tileStock(kRotiBakar), stock(demo::kBranchOutletId, kRotiBakar));

  // Nothing was sold in either outlet while the switch was out.
  EXPECT_TRUE(server.requestsTo("POST", "/sales").empty());
  EXPECT_EQ(sales(), salesBefore);
  EXPECT_EQ(stock(demo::kMainOutletId, kCroissant), 49);
  EXPECT_EQ(stock(demo::kBranchOutletId, kCroissant), 0);

  // The till sells again, in the branch.
  const long long mainBefore = stock(demo::kMainOutletId, kRotiBakar);
  const long long branchBefore = stock(demo::kBranchOutletId, kRotiBakar);
  checkout()->pages().popToPos();
  tapTile(kRotiBakar);
  QSignalSpy finished(checkout(), &CheckoutFlow::saleFinished);
  checkout()->openCartPage();
  checkout()->confirmPayment(PaymentResult{QStringLiteral("cash"), 20000, std::nullopt});
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }, 10000));
  EXPECT_NE(checkout()->successDialog(), nullptr);
  const auto sent = server.requestsTo("POST", "/sales");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_GE(sent[0].at, answered);
  EXPECT_EQ(sales(), salesBefore + 1);
  EXPECT_EQ(stock(demo::kBranchOutletId, kRotiBakar), branchBefore - 1);
  EXPECT_EQ(stock(demo::kMainOutletId, kRotiBakar), mainBefore);
}

}  // namespace
