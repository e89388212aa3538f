/*
 * Captures the cashier tab, inside the signed-in shell, at four window widths: while products
 * still load, with a filled cart, with the variant dialog open, with the add-on sheet open, and
 * after a search that finds nothing. SetUp applies the light theme, turns on two modules for the
 * demo tenant and signs in as the demo cashier. openShell then builds a fresh shell for each width
 * and returns the cashier screen that its tab factory made. shoot waits a moment and saves the
 * navigator's grab under the chosen folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_screen_state.h"
#include "screens/pos/product_card.h"
#include "screens/shell/main_screen.h"
#include "screens/shell/placeholder_tab_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "theme/app_theme.h"

// Renders the cashier tab in the shell to PNG files for a look by eye. Runs
// only when KAVERON_SCREENSHOT_DIR names the folder to write to.
namespace {

using namespace std::chrono_literals;
using devserver::Fault;

class PosScreenshots : public SignedInFixture {
 protected:
  void SetUp() override {
    dir = qEnvironmentVariable("KAVERON_SCREENSHOT_DIR");
    // GTEST_SKIP returns from SetUp here, so the base SetUp never runs and no server or sign-in is
    // started when no folder is given.
    if (dir.isEmpty()) GTEST_SKIP() << "KAVERON_SCREENSHOT_DIR is not set";
    QDir().mkpath(dir);
    // The theme is applied before any shell widget is built, so every width is shot in the same
    // light colours.
    AppTheme::light().apply(*qApp);
    SignedInFixture::SetUp();
    // The modules are set on the dev server before the cashier signs in.
    server.state().setTenantModules(devserver::demo::kOwnerSlug, {"loyalty", "kitchen"});
    signIn(devserver::demo::kCashierEmail, devserver::demo::kCashierPassword);
  }

  void shoot(const QString& name, int settleMs = 400) {
    QTest::qWait(settleMs);  // let pictures land and animations end
    // Grabbing the navigator rather than the cashier screen takes in whatever route is pushed on
    // top, such as the dialog and the sheet.
    const QImage image = nav.grab().toImage();
    ASSERT_TRUE(image.save(QDir(dir).filePath(name + ".png")));
  }

  PosScreen* openShell(int width, int height = 800) {
    // Swapping in an empty widget first drops the previous width's shell, so the new shell is
    // built at the new size.
    nav.clearAndPushRoute(new QWidget);
    nav.resize(width, height);
    nav.show();
    MainScreen::Options o;
    // Hour-long intervals keep session checks and claim polls from firing while the shots are
    // taken.
    o.sessionCheckInterval = 1h;
    o.claimPollInterval = 1h;
    PosScreen* pos = nullptr;
    // The factory captures pos by reference and sets it only for the "pos" id; every other tab
    // gets a placeholder, so the check below holds only if the shell made the cashier tab while it
    // was constructed.
    o.tabFactory = [&pos](const QString& id) -> ShellTabScreen* {
      if (id == QLatin1String("pos")) return pos = new PosScreen;
      return new PlaceholderTabScreen(id);
    };
    auto* shell = new MainScreen(o);
    nav.clearAndPushRoute(shell);
    EXPECT_TRUE(pos);
    return pos;
  }

  bool loaded(PosScreen* pos) {
    // Returns false when waitFor gives up before both the product and the category loads end.
    return waitFor([&] { return !pos->state()->_isLoadingProducts && !pos->state()->_isLoadingCategories; });
  }

  QString dir;
};

TEST_F(PosScreenshots, CashierTabAtEveryWidth) {
  for (int width : {400, 800, 1280, 1600}) {
    // Only the 400 px width is below 600, so it gets an 860 px window; the other three widths get
    // 800.
    const int height = width < 600 ? 860 : 800;
    // The next GET /products is held back by 1500 ms, so the shot taken after 300 ms catches the
    // loading state.
    server.script("GET", "/products", Fault::delay(1500ms), 1);
    PosScreen* pos = openShell(width, height);
    shoot(QStringLiteral("pos-%1-loading").arg(width), 300);
    ASSERT_TRUE(loaded(pos));

    PosScreenState* s = pos->state();
    // Product 2 is added twice and product 5 once, each with its first variant when it has any.
    for (qint64 id : {2, 2, 5})
      for (const Product& p : s->_products)
        if (p.id == id) s->addLine(CartItem{p, p.variants.isEmpty() ? std::nullopt : std::optional(p.variants[0]), {}, 1});
    shoot(QStringLiteral("pos-%1-loaded-cart").arg(width), 900);

    pos->cards().front()->setFocus();
    // With kitchen off, a tap on product 1 is expected to push the variant dialog as a route,
    // hence the wait for a depth above one.
    s->_kitchenEnabled = false;
    for (ProductCard* card : pos->cards())
      if (card->product().id == 1) QTest::mouseClick(card, Qt::LeftButton);
    waitFor([&] { return nav.depth() > 1; });
    shoot(QStringLiteral("pos-%1-variant-dialog").arg(width));
    // The dialog is popped so that the next tap starts from the bare shell.
    nav.maybePop();

    // With kitchen on, the tap on product 6 is expected to push the add-on sheet instead.
    s->_kitchenEnabled = true;
    for (ProductCard* card : pos->cards())
      if (card->product().id == 6) QTest::mouseClick(card, Qt::LeftButton);
    waitFor([&] { return nav.depth() > 1; });
    shoot(QStringLiteral("pos-%1-addon-sheet").arg(width));
    nav.maybePop();

    pos->searchField()->setText(QStringLiteral("tidak ada"));
    // The wait covers both the search query reaching the state and the product load it starts
    // ending.
    waitFor([&] { return s->_searchQuery == "tidak ada" && !s->_isLoadingProducts; });
    shoot(QStringLiteral("pos-%1-empty-search").arg(width));
  }
}

}  // namespace
