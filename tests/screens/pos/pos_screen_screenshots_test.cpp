/*
 * The fixture signs the cashier in with the loyalty and kitchen modules on. Each test then builds
 * a fresh shell at a chosen window size, whose tab factory makes a PosScreen for the "pos" tab and
 * placeholders for the rest. Each test walks the cashier tab through its states (loading, cart,
 * dialogs, open bills) and saves a picture at each one. Every dialog or page opened for a shot is
 * popped again before the next step, so each shot starts from the bare tab.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "pos_store.h"
#include "screens/pos/bills/open_bill_card.h"
#include "screens/pos/bills/open_bill_flow.h"
#include "screens/pos/bills/open_bills_page.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/product_card.h"
#include "screens/shell/main_screen.h"
#include "screens/shell/placeholder_tab_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/sales/sale_service.h"
#include "support/screenshot_folder.h"
#include "theme/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "support/bill_requests.h"

// Renders the cashier tab in the shell to PNG files for a look by eye. Runs
// only when KAVERON_SCREENSHOT_DIR names the folder to write to.
namespace {

using namespace std::chrono_literals;
using devserver::Fault;

class PosScreenshots : public SignedInFixture {
 protected:
  void SetUp() override {
    // The skip returns before the base fixture's SetUp, so without a folder no server or sign-in
    // is started.
    if (!shots.open()) GTEST_SKIP() << kaveron::test::ScreenshotFolder::kSkipReason;
    SignedInFixture::SetUp();
    // Both modules are on so the add-on sheet and the open-bill flow can be reached.
    server.state().setTenantModules(devserver::demo::kOwnerSlug, {"loyalty", "kitchen"});
    signIn(devserver::demo::kCashierEmail, devserver::demo::kCashierPassword);
  }

  // Unlike the plain save used for the loading shot, this passes the server along, and the test
  // stops at the first failed save.
  void shoot(const QString& name) { ASSERT_TRUE(shots.saveSettled(nav, server, name)); }

  // Returns the PosScreen only if the shell asks the factory for the "pos" tab while it is built
  // or pushed. Otherwise the pointer stays null and the expectation fails. When bills is given, it
  // receives the screen's bill flow.
  PosScreen* openShell(int width, int height = 800, OpenBillFlow** bills = nullptr) {
    // A blank route first replaces the previous width's shell before the window is resized for the
    // new one.
    nav.clearAndPushRoute(new QWidget);
    nav.resize(width, height);
    nav.show();
    MainScreen::Options o;
    // Hour-long intervals keep session checks and claim polls from firing in the middle of a shot.
    o.sessionCheckInterval = 1h;
    o.claimPollInterval = 1h;
    PosScreen* pos = nullptr;
    o.tabFactory = [&pos, bills](const QString& id) -> ShellTabScreen* {
      if (id == QLatin1String("pos")) {
        pos = new PosScreen;
        if (bills) *bills = pos->billFlow();
        return pos;
      }
      return new PlaceholderTabScreen(id);
    };
    auto* shell = new MainScreen(o);
    nav.clearAndPushRoute(shell);
    EXPECT_TRUE(pos);
    return pos;
  }

  // Waits only for both loading flags to drop, so it also passes when the catalogue comes back
  // empty.
  bool loaded(PosScreen* pos) {
    return waitFor([&] {
      return !pos->controller()->catalogue().isLoadingProducts() && !pos->controller()->catalogue().isLoadingCategories();
    });
  }

  kaveron::test::ScreenshotFolder shots;
};

TEST_F(PosScreenshots, CashierTabAtEveryWidth) {
  for (int width : {400, 800, 1280, 1600}) {
    // Narrow widths get a taller window: 400 wide is shot at 400×860, the others at 800 high.
    const int height = width < 600 ? 860 : 800;
    // One delayed /products answer keeps the grid in its loading state long enough for the first
    // shot.
    server.script("GET", "/products", Fault::delay(1500ms), 1);
    PosScreen* pos = openShell(width, height);
    // The products' answer is held back, so the grid still shows its placeholders.
    ASSERT_TRUE(waitFor([&] { return pos->controller()->catalogue().isLoadingProducts(); }));
    ASSERT_TRUE(shots.save(nav, QStringLiteral("pos-%1-loading").arg(width)));
    ASSERT_TRUE(loaded(pos));

    PosController* s = pos->controller();
    // Product 2 is added twice and product 5 once. A product with variants goes in with its first
    // variant.
    for (qint64 id : {2, 2, 5})
      for (const Product& p : s->catalogue().products())
        if (p.id == id)
          s->cart().add(CartItem{p, p.variants.isEmpty() ? std::nullopt : std::optional(p.variants[0]), {}, 1});
    shoot(QStringLiteral("pos-%1-loaded-cart").arg(width));

    pos->cards().front()->setFocus();
    // With the kitchen off, a tap on product 1 leads to the variant dialog rather than the add-on
    // sheet.
    s->setKitchenEnabled(false);
    for (ProductCard* card : pos->cards())
      if (card->product().id == 1) QTest::mouseClick(card, Qt::LeftButton);
    // The wait's result is not checked, so the shot is taken even if no dialog came up.
    waitFor([&] { return nav.depth() > 1; });
    shoot(QStringLiteral("pos-%1-variant-dialog").arg(width));
    nav.maybePop();

    // With the kitchen back on, product 6's tap opens the add-on sheet.
    s->setKitchenEnabled(true);
    for (ProductCard* card : pos->cards())
      if (card->product().id == 6) QTest::mouseClick(card, Qt::LeftButton);
    waitFor([&] { return nav.depth() > 1; });
    shoot(QStringLiteral("pos-%1-addon-sheet").arg(width));
    nav.maybePop();

    pos->searchField()->setText(QStringLiteral("tidak ada"));
    // The search is debounced, so the shot waits until the query has been applied and its load is
    // over.
    waitFor([&] { return s->catalogue().searchQuery() == "tidak ada" && !s->catalogue().isLoadingProducts(); });
    shoot(QStringLiteral("pos-%1-empty-search").arg(width));
  }
}

// Seeds three bills once, then shows the open-bill flow at a phone width and a desktop width.
TEST_F(PosScreenshots, OpenBillsAtTwoWidths) {
  // Three bills of this outlet, opened a while ago.
  const struct {
    const char* name;
    int product;
    int quantity;
    int minutesAgo;
  } seeds[] = {{"Meja 4", 2, 2, 0}, {"Pak Joko", 7, 3, 35}, {"Meja 12 - Teras Belakang Dekat Kolam Ikan", 5, 1, 95}};
  for (const auto& seed : seeds) {
    const Json items = Json::array({Json{{"product_id", seed.product}, {"quantity", seed.quantity}, {"discount", 0.0}}});
    const SaleResponse opened = kaveron::test::runTask(
        SaleService().openBill(kaveron::test::billSaveOf(Json{{"order_name", seed.name}, {"items", items}})));
    const std::string at =
        QDateTime::currentDateTimeUtc().addSecs(-60 * seed.minutesAgo - 5).toString(Qt::ISODate).toStdString();
    server.state().write([&](devserver::StoreData& d) {
      for (auto& b : devserver::posTenant(d, devserver::demo::kOwnerSlug).bills)
        if (b.id == opened.id) b.openedAt = at;
    });
  }
  // The seeded bills are shared by both widths, so each pass must leave all three open.
  for (int width : {400, 1280}) {
    const QString w = QString::number(width);
    OpenBillFlow* bills = nullptr;
    PosScreen* pos = openShell(width, width < 600 ? 860 : 800, &bills);
    ASSERT_TRUE(loaded(pos));
    ASSERT_TRUE(bills);
    PosController* s = pos->controller();
    ASSERT_TRUE(waitFor([&] { return s->bill().openBillCount() == 3; }));
    // A product 8 line in the cart gives the save-bill sheet something to hold.
    for (const Product& p : s->catalogue().products())
      if (p.id == 8) s->cart().add(CartItem{p, std::nullopt, {}, 1});

    bills->saveOpenBill();
    ASSERT_TRUE(waitFor([&] { return nav.depth() > 1; }));
    shoot(QStringLiteral("bills-%1-info-sheet").arg(w));
    nav.maybePop();
    waitFor([&] { return nav.depth() == 1; });

    bills->showOpenBillsPage();
    ASSERT_TRUE(waitFor([&] { return bills->openBillsPage() && !bills->openBillsPage()->isLoading(); }));
    shoot(QStringLiteral("bills-%1-list").arg(w));
    // Tapping the second card asks whether to continue that bill; confirming puts the controller
    // in bill mode.
    QTest::mouseClick(bills->openBillsPage()->cards()[1], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ConfirmDialog*>(nav.currentContext()) != nullptr; }));
    shoot(QStringLiteral("bills-%1-continue-question").arg(w));
    QTest::mouseClick(qobject_cast<ConfirmDialog*>(nav.currentContext())->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return s->isBillMode(); }));
    for (const Product& p : s->catalogue().products())
      if (p.id == 10) s->cart().add(CartItem{p, std::nullopt, {}, 2});
    shoot(QStringLiteral("bills-%1-banner").arg(w));
    // The cart page on the bill: what is already on it, the new line, then nothing new.
    ASSERT_TRUE(pos->checkoutFlow());
    pos->checkoutFlow()->openCartPage();
    ASSERT_TRUE(waitFor([&] { return nav.depth() > 1; }));
    shoot(QStringLiteral("bills-%1-cart").arg(w));
    // Removing the first cart line leaves the bill with nothing new to add.
    s->cart().remove(s->cart().lines()[0].lineId);
    shoot(QStringLiteral("bills-%1-cart-nothing-new").arg(w));
    nav.maybePop();
    waitFor([&] { return nav.depth() == 1; });

    // The void question is only dismissed, not confirmed, so the bill survives for the next width.
    bills->voidBill();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ConfirmDialog*>(nav.currentContext()) != nullptr; }));
    shoot(QStringLiteral("bills-%1-void-question").arg(w));
    nav.maybePop();
    waitFor([&] { return nav.depth() == 1; });
    // The question's coroutine ends before the shell goes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Bill mode is left so the next width starts on a plain cart.
    bills->exitBillMode();
  }
}

}  // namespace
