#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "models/formatters.h"
#include "models/open_bill.h"
#include "navigation/app_lifecycle.h"
#include "pos_store.h"
#include "screens/pos/addon_select_sheet.h"
#include "screens/pos/bills/bill_banner.h"
#include "screens/pos/cart_badge.h"
#include "screens/pos/category_tabs.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_screen_fixture.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/product_card.h"
#include "screens/pos/product_grid.h"
#include "screens/pos/product_image_loader.h"
#include "screens/pos/variant_dialog.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/session/session_clock.h"

using namespace std::chrono_literals;
using devserver::Fault;

namespace {

// Empty subclass; it only gives these tests their own suite name.
class PosScreenTest : public PosScreenFixture {};

}  // namespace

TEST_F(PosScreenTest, FirstLoadFillsGridChipsAndStock) {
  open();
  PosController* s = screen->controller();
  EXPECT_EQ(screen->body(), PosScreen::Body::Grid);
  // One tile per product after the first load at the default window size.
  EXPECT_EQ(screen->cards().size(), s->catalogue().products().size());
  EXPECT_FALSE(s->catalogue().stockMap().isEmpty());
  // "Semua" and the four demo categories.
  EXPECT_TRUE(waitFor([&] { return screen->categoryTabs()->chips().size() == 5; }));
  // The cart bar stays hidden while the cart is empty.
  EXPECT_FALSE(screen->cartBadge()->isShownState());
}

TEST_F(PosScreenTest, TypingWithinTheDebounceSendsOneRequest) {
  open();
  // Counted after open() so the first load's request is left out.
  const int before = productRequests();
  screen->searchField()->setText("ab");
  // Both texts go in within the debounce window, so only the last one, "abc", should be sent.
  QTest::qWait(50);
  screen->searchField()->setText("abc");
  ASSERT_TRUE(waitFor(
      [&] { return productRequests() == before + 1 && !screen->controller()->catalogue().isLoadingProducts(); }));
  const auto requests = server.requestsTo("GET", "/products");
  EXPECT_NE(requests.back().rawQuery.find("search=abc"), std::string::npos) << requests.back().rawQuery;
  // Nothing else follows the one answer.
  QTest::qWait(CatalogueController::kSearchDebounceMs + 100);
  EXPECT_EQ(productRequests(), before + 1);
  // "abc" matches no demo product, so the body switches to the empty state.
  EXPECT_EQ(screen->body(), PosScreen::Body::Empty);
  EXPECT_EQ(screen->controller()->catalogue().searchQuery(), "abc");
}

TEST_F(PosScreenTest, AFailedProductLoadKeepsTheGridAndSaysSo) {
  open();
  const qsizetype shown = screen->controller()->catalogue().products().size();
  // The fault covers only one request, so the second load below gets a normal answer.
  server.script("GET", "/products", Fault::reply(500, {{"message", "Server error"}}), 1);
  kaveron::test::runTask(screen->controller()->catalogue().loadProducts());
  EXPECT_EQ(screen->controller()->catalogue().products().size(), shown);
  // The products already shown stay on the grid, and the error bar is added above them.
  EXPECT_EQ(screen->body(), PosScreen::Body::Grid);
  EXPECT_FALSE(screen->controller()->catalogue().productLoadError().isEmpty());
  EXPECT_TRUE(screen->productErrorBar()->isVisible());
  // The next good load clears the failure.
  kaveron::test::runTask(screen->controller()->catalogue().loadProducts());
  EXPECT_TRUE(screen->controller()->catalogue().productLoadError().isEmpty());
  EXPECT_FALSE(screen->productErrorBar()->isVisible());
}

TEST_F(PosScreenTest, AFailedStockLoadKeepsTheMapItHad) {
  open();
  const StockMap before = screen->controller()->catalogue().stockMap();
  ASSERT_FALSE(before.isEmpty());

  // By the manual sync: reported as a failure, not as 0 entries synced.
  server.script("GET", "/stocks", Fault::reply(500, {{"message", "down"}}), 1);
  kaveron::test::runTask(screen->controller()->catalogue().syncStock());
  EXPECT_EQ(screen->controller()->catalogue().stockMap(), before);
  EXPECT_TRUE(screen->controller()->catalogue().stockLoadFailed());
  EXPECT_TRUE(screen->stockWarning()->isVisible());
  EXPECT_EQ(snackText(), "Gagal sinkronkan stok");
  EXPECT_EQ(nav.snackBars().currentKind(), SnackKind::Error);
  // Tracked tiles keep their figures instead of turning into "sold out".
  EXPECT_EQ(screen->cardFor(2)->stockQty(), before.quantity("2"));

  // By a reload of products and stock.
  server.script("GET", "/stocks", Fault::reply(500, {{"message", "down"}}), 1);
  // A products reload also fetches stock, and its failure must leave the map untouched as well.
  kaveron::test::runTask(screen->controller()->catalogue().loadProducts());
  EXPECT_EQ(screen->controller()->catalogue().stockMap(), before);

  // A good sync says how many entries came and lifts the warning.
  nav.snackBars().clear();
  kaveron::test::runTask(screen->controller()->catalogue().syncStock());
  EXPECT_FALSE(screen->controller()->catalogue().stockLoadFailed());
  EXPECT_FALSE(screen->stockWarning()->isVisible());
  EXPECT_EQ(snackText(),
            "Stok disinkronkan: " + QString::number(screen->controller()->catalogue().stockMap().size()) + " item");
}

TEST_F(PosScreenTest, OverlappingLoadsEndOnTheLatest) {
  open();
  PosController* s = screen->controller();
  // The first load's answers are slow; its stock is read before the change below.
  server.script("GET", "/products", Fault::delay(700ms), 1);
  // The stock is read when the request arrives, but the answer is held for 700ms, so it carries
  // the figure from before setStock.
  server.script("GET", "/stocks", Fault::applyThenStall(700ms), 1);
  QCoro::Task<> older = s->catalogue().loadProducts();
  // The count reaches two because open() already made one /stocks request; the second is the slow
  // load's.
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/stocks") >= 2; }));
  setStock(2, 7);  // a sale took stock meanwhile
  // Category 4 holds three snacks, so the newer load returns only those.
  s->catalogue().onCategoryChanged(4);
  kaveron::test::runTask(s->catalogue().loadProducts());
  EXPECT_EQ(s->catalogue().stockMap().quantity("2"), 7);
  const qsizetype snacks = s->catalogue().products().size();
  for (const Product& p : s->catalogue().products())
    EXPECT_TRUE(p.name == "Roti Bakar Cokelat" || p.name == "Kentang Goreng" || p.name == "Croissant")
        << p.name.toStdString();

  // The older load finishes last and must not bring back its stale stock figure or the full
  // product list.
  kaveron::test::runTask(std::move(older));
  EXPECT_EQ(s->catalogue().stockMap().quantity("2"), 7);
  EXPECT_EQ(s->catalogue().products().size(), snacks);
  EXPECT_FALSE(s->catalogue().isLoadingProducts());
}

TEST_F(PosScreenTest, WorkThatEndsAfterTheScreenIsGoneDoesNothing) {
  open();
  server.script("GET", "/products", Fault::delay(300ms), 1);
  // Both tasks are started and then the screen is deleted while the delayed answer is still
  // pending.
  QCoro::Task<> late = screen->controller()->catalogue().loadProducts();
  QCoro::Task<> lateSync = screen->controller()->catalogue().syncStock();
  delete screen.data();
  kaveron::test::runTask(std::move(late));
  kaveron::test::runTask(std::move(lateSync));
  // The QPointer confirms the screen stayed deleted once both tasks had run to their end.
  EXPECT_TRUE(screen.isNull());
}

TEST_F(PosScreenTest, TapsMergeAndTheCartBarFollows) {
  open();
  PosController* s = screen->controller();
  ProductCard* americano = screen->cardFor(2);
  ASSERT_TRUE(americano);
  QTest::mouseClick(americano, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return s->cart().size() == 1; }));
  // A second tap on the same tile merges into the first line: one line, quantity 2.
  QTest::mouseClick(americano, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return s->cart().lines().value(0).quantity == 2; }));
  EXPECT_EQ(s->cart().size(), 1);
  EXPECT_EQ(americano->cartQuantity(), 2);
  EXPECT_TRUE(screen->cartBadge()->isShownState());
  EXPECT_EQ(screen->cartBadge()->countText(), "2 item");
  // Two Americanos at Rp15.000 each give the Rp30.000 total.
  EXPECT_EQ(screen->cartBadge()->totalText(), "Rp30.000");
  // Line ids stay with their lines.
  const quint64 id = s->cart().lines()[0].lineId;
  EXPECT_NE(id, 0u);
  // decrement and remove return tasks that are already finished when checked.
  EXPECT_TRUE(s->cart().decrement(id).done());
  EXPECT_EQ(s->cart().lines()[0].quantity, 1);
  EXPECT_EQ(americano->cartQuantity(), 1);
  EXPECT_TRUE(s->cart().remove(id).done());
  EXPECT_TRUE(s->cart().isEmpty());
  EXPECT_EQ(americano->cartQuantity(), 0);
  EXPECT_TRUE(waitFor([&] { return !screen->cartBadge()->isShownState(); }));
}

// Whatever changes the cart (a tile, the cart page, the end of a payment or
// of a round), every tile's badge and the bar show what the cart holds.
TEST_F(PosScreenTest, TheTilesAndTheBarFollowEveryKindOfCartChange) {
  open();
  PosController* s = screen->controller();
  s->setTillRules(true, false);
  Cart& cart = s->cart();
  // Returns 0 when no line holds the product.
  const auto lineOf = [&](qint64 productId) {
    for (const CartItem& line : cart.lines())
      if (line.product.id == productId) return line.lineId;
    return quint64(0);
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps run in order on one cart. For example, "a piece merged" raises product 7 to two
  // pieces, "- on the page" brings it back to one, and the next step removes that line.
  const Step steps[] = {
      {"a first line", [&] { cart.addPiece(product(2), std::nullopt); }},
      {"a second and a third",
       [&] {
         cart.addPiece(product(7), std::nullopt);
         cart.addPiece(product(8), std::nullopt);
       }},
      {"a piece merged", [&] { cart.addPiece(product(7), std::nullopt); }},
      {"+ on the page", [&] { cart.increment(lineOf(8)); }},
      {"- on the page", [&] { cart.decrement(lineOf(7)); }},
      {"the middle line removed", [&] { cart.remove(lineOf(7)); }},
      {"the first line removed", [&] { cart.remove(lineOf(2)); }},
      {"another line", [&] { cart.addPiece(product(2), std::nullopt); }},
      {"emptied", [&] { cart.clear(); }},
      {"a line, then emptied after a round",
       [&] {
         cart.addPiece(product(10), std::nullopt);
         cart.clearAfterRound();
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // Every built tile is checked, not only the one whose product changed.
    for (ProductCard* card : screen->cards()) {
      SCOPED_TRACE(card->product().id);
      EXPECT_EQ(card->cartQuantity(), cart.quantityOf(card->product().id));
    }
    EXPECT_EQ(screen->cartBadge()->countText(), QString::number(cart.itemCount()) + " item");
    // The bar's total must match the controller's grand total after each change.
    EXPECT_EQ(screen->cartBadge()->totalText(), formatRupiah(s->totals().grandTotal));
  }
}

TEST_F(PosScreenTest, VariantDialogAddsTheChosenVariant) {
  open();
  // Product 1 has two variants. The second one is id 12, and picking it closes the dialog back to
  // the screen.
  QTest::mouseClick(screen->cardFor(1), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "VariantDialog"; }));
  auto* dialog = qobject_cast<VariantDialog*>(nav.currentContext());
  ASSERT_EQ(dialog->cards().size(), 2);
  dialog->cards()[1]->click();
  ASSERT_TRUE(waitFor([&] { return screen->controller()->cart().size() == 1; }));
  ASSERT_TRUE(screen->controller()->cart().lines()[0].variant);
  EXPECT_EQ(screen->controller()->cart().lines()[0].variant->id, 12);
  EXPECT_EQ(topRouteClass(), "PosScreen");
}

TEST_F(PosScreenTest, KitchenPathOpensTheAddonSheetAndADismissedSheetAddsNothing) {
  open(true);
  PosController* s = screen->controller();
  ASSERT_TRUE(s->kitchenEnabled());
  // With the kitchen on, a tap opens the add-on sheet instead of adding at once.
  QTest::mouseClick(screen->cardFor(2), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "AddonSelectSheet"; }));
  auto* sheet = qobject_cast<AddonSelectSheet*>(nav.currentContext());
  // Closing the sheet through its close button must leave the cart empty.
  sheet->closeButton()->click();
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "PosScreen"; }));
  QCoreApplication::processEvents();  // the dismissed sheet's waiter resumes from the loop
  EXPECT_TRUE(s->cart().isEmpty());

  // Confirmed twice with the same choice: two lines, never merged.
  for (int i = 0; i < 2; ++i) {
    QTest::mouseClick(screen->cardFor(2), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return topRouteClass() == "AddonSelectSheet"; }));
    sheet = qobject_cast<AddonSelectSheet*>(nav.currentContext());
    // Group 4, option 8 adds Rp5.000 to the piece.
    sheet->tapOption(4, 8);  // "Extra Shot"
    EXPECT_EQ(sheet->extraText(), "Rp5.000");
    sheet->confirmButton()->click();
    // Each confirmation adds its own line even with the same add-on chosen, so the size grows to
    // 1, then 2.
    ASSERT_TRUE(waitFor([&] { return s->cart().size() == i + 1; }));
  }
  EXPECT_EQ(s->cart().lines()[1].modifiers.size(), 1);
  EXPECT_EQ(s->cart().lines()[1].modifiers[0].name, "Extra Shot");
  // The tile adds up both lines: 1 + 1 = 2.
  EXPECT_EQ(screen->cardFor(2)->cartQuantity(), 2);
}

// A screen reader (or an AT-SPI driver) ticks an add-on through the box's
// toggle action, not a click; the add-on it ticked must reach the cart line.
TEST_F(PosScreenTest, AnAddonTickedThroughTheAccessibilityLayerReachesTheCartLine) {
  open(true);
  PosController* s = screen->controller();
  QTest::mouseClick(screen->cardFor(2), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "AddonSelectSheet"; }));
  auto* sheet = qobject_cast<AddonSelectSheet*>(nav.currentContext());
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(sheet->optionButton(4, 8));  // "Extra Shot"
  ASSERT_TRUE(box && box->actionInterface());
  // The toggle action must check the box just as a click would, or the add-on never reaches the
  // line.
  box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(sheet->optionButton(4, 8)->isChecked());
  QAccessible::queryAccessibleInterface(sheet->confirmButton())
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(waitFor([&] { return s->cart().size() == 1; }));
  ASSERT_EQ(s->cart().lines()[0].modifiers.size(), 1);
  EXPECT_EQ(s->cart().lines()[0].modifiers[0].optionId, 8);
  // Rp15.000 for the Americano plus Rp5.000 for the extra shot gives 20000.
  EXPECT_DOUBLE_EQ(s->cart().lines()[0].subtotal(), 20000);
}

TEST_F(PosScreenTest, RequiredAddonGroupHoldsTheButtonUntilChosen) {
  open(true);
  // Product 6's group 5 is required and has no default, so confirm starts disabled.
  QTest::mouseClick(screen->cardFor(6), Qt::LeftButton);  // "Level Pedas" is required, no default
  ASSERT_TRUE(waitFor([&] { return topRouteClass() == "AddonSelectSheet"; }));
  auto* sheet = qobject_cast<AddonSelectSheet*>(nav.currentContext());
  EXPECT_FALSE(sheet->confirmButton()->isEnabled());
  sheet->tapOption(5, 10);
  EXPECT_TRUE(sheet->confirmButton()->isEnabled());
  sheet->tapOption(5, 10);  // required: stays chosen
  EXPECT_TRUE(sheet->optionButton(5, 10)->isChecked());
  // Popping the sheet without confirming must add nothing even though an option is chosen.
  nav.maybePop();
  EXPECT_TRUE(waitFor([&] { return topRouteClass() == "PosScreen"; }));
  QCoreApplication::processEvents();  // the dismissed sheet's waiter resumes from the loop
  EXPECT_TRUE(screen->controller()->cart().isEmpty());
}

TEST_F(PosScreenTest, PicturesLoadWithoutTheTokenAndABrokenOneShowsThePlaceholder) {
  open();
  ProductCard* reachable = screen->cardFor(5);
  ProductCard* broken = screen->cardFor(3);
  ProductCard* none = screen->cardFor(2);
  ASSERT_TRUE(reachable && broken && none);
  // Product 5's picture loads, product 3's is broken, and product 2 has none; both of the last two
  // end in Failed.
  EXPECT_TRUE(waitFor([&] { return reachable->imageState() == ProductCard::ImageState::Loaded; }));
  EXPECT_TRUE(waitFor([&] { return broken->imageState() == ProductCard::ImageState::Failed; }));
  EXPECT_EQ(none->imageState(), ProductCard::ImageState::Failed);
  // Picture requests to storage must carry no Authorization header.
  for (const auto& request : server.requestsTo("GET", "/storage/products/{file}"))
    EXPECT_EQ(request.headers.count("Authorization"), 0u);
  // A reload shows the cached picture at once.
  kaveron::test::runTask(screen->controller()->catalogue().loadProducts());
  EXPECT_EQ(screen->cardFor(5)->imageState(), ProductCard::ImageState::Loaded);
}

TEST_F(PosScreenTest, GridFollowsTheWindowWidth) {
  open();
  struct Case {
    int width;
    PosRules::TileStyle style;
    int columns;
  } cases[] = {{400, PosRules::TileStyle::Phone, 2},
               {800, PosRules::TileStyle::Tablet, 3},
               {1600, PosRules::TileStyle::Desktop, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    nav.resize(c.width, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->currentMetrics().columns, c.columns);
    EXPECT_EQ(screen->cards().front()->style(), c.style);
    EXPECT_LE(screen->cards().front()->width() * c.columns, c.width);
  }
}

TEST_F(PosScreenTest, TheBillButtonAndBannerShowOnlyWithTheKitchenModule) {
  open();
  PosController* s = screen->controller();
  OpenBill bill;
  bill.id = 5;
  bill.note = QStringLiteral("Meja 4");
  bill.grandTotal = 45000;
  for (int i = 0; i < 3; ++i) {
    SaleItemResponse line;
    line.quantity = 2;
    bill.items.append(line);
  }
  // The demo tenant sells food and drink, which turns the kitchen module on; this tenant does without.
  s->setKitchenEnabled(false);
  emit s->kitchenChanged();
  s->enterBillMode(bill);
  EXPECT_FALSE(screen->billsButton()->isVisibleTo(screen));
  EXPECT_FALSE(screen->billBanner()->isVisibleTo(screen));

  s->setKitchenEnabled(true);
  emit s->kitchenChanged();
  EXPECT_TRUE(screen->billsButton()->isVisibleTo(screen));
  ASSERT_TRUE(screen->billBanner()->isVisibleTo(screen));
  EXPECT_EQ(screen->billBanner()->titleText(), "Bill: Meja 4");
  // The banner counts lines, not pieces: three lines of two each read "3 item", not 6.
  EXPECT_EQ(screen->billBanner()->subtitleText(), "3 item terkirim • Rp45.000");
  for (QPushButton* button :
       {screen->billBanner()->payButton(), screen->billBanner()->voidButton(), screen->billBanner()->exitButton()})
    EXPECT_FALSE(button->accessibleName().isEmpty());
  s->exitBillMode();
  EXPECT_FALSE(screen->billBanner()->isVisibleTo(screen));
}

TEST_F(PosScreenTest, ALongCatalogueBuildsItsTilesAsTheyScrollIntoView) {
  open();
  // Forty more untracked products after the demo ten: fifty, the most one load brings.
  server.state().write([&](devserver::StoreData& d) {
    auto& products = devserver::posTenant(d, devserver::demo::kOwnerSlug).products;
    const devserver::Json plain = products[3];  // no variants, no stock of its own, no picture
    for (int id = 101; id <= 140; ++id) {
      devserver::Json p = plain;
      p["id"] = id;
      p["name"] = "Produk " + std::to_string(id);
      products.push_back(std::move(p));
    }
    return 0;
  });
  // A narrow window with two columns keeps most of the fifty tiles out of view, so they are not
  // built.
  nav.resize(400, 800);
  kaveron::test::runTask(screen->controller()->catalogue().loadProducts());
  ASSERT_EQ(screen->controller()->catalogue().products().size(), 50);
  ASSERT_EQ(screen->productGrid()->tileCount(), 50);

  // Only the rows near the view stand, first to last in list order.
  const QList<ProductCard*> first = screen->cards();
  ASSERT_FALSE(first.isEmpty());
  EXPECT_LT(first.size(), 50);
  // The tiles that are built are the first ones, in the product list's order.
  for (int i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i]->product().id, screen->controller()->catalogue().products()[i].id);
  EXPECT_EQ(screen->cardFor(140), nullptr);

  // A product put in the cart before its tile exists shows its quantity once built.
  kaveron::test::runTask(screen->controller()->addToCart(product(140)));
  ASSERT_EQ(screen->controller()->cart().quantityOf(140), 1);
  // The scroll area sits two parents above the grid.
  auto* scroll = qobject_cast<QScrollArea*>(screen->productGrid()->parentWidget()->parentWidget());
  ASSERT_NE(scroll, nullptr);
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  ASSERT_TRUE(waitFor([&] { return screen->cardFor(140) != nullptr; }));
  ProductCard* last = screen->cardFor(140);
  EXPECT_EQ(last->cartQuantity(), 1);
  EXPECT_TRUE(last->accessibleName().contains("1x di keranjang")) << last->accessibleName().toStdString();
  EXPECT_EQ(last->style(), PosRules::TileStyle::Phone);
  // The late tile takes the rect of index 49, the last slot.
  EXPECT_EQ(last->geometry(), screen->productGrid()->tileRect(49));
  // Built or not, the tiles keep the list's order.
  const QList<Product>& products = screen->controller()->catalogue().products();
  qsizetype at = -1;
  for (ProductCard* card : screen->cards()) {
    const auto found =
        std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.id == card->product().id; });
    ASSERT_NE(found, products.end());
    // Each built tile's index in the product list must be greater than the one before it.
    EXPECT_GT(found - products.begin(), at);
    at = found - products.begin();
  }

  // The next piece reaches the tile built late as well.
  kaveron::test::runTask(screen->controller()->addToCart(product(140)));
  EXPECT_EQ(last->cartQuantity(), 2);
}

TEST_F(PosScreenTest, PlaceholdersStandOnlyWhileProductsLoad) {
  open();
  EXPECT_EQ(screen->shimmerGrid()->tileCount(), 0);
  // reload() sets the loading flag at once, so the placeholder state can be checked without
  // waiting.
  screen->controller()->catalogue().reload();
  ASSERT_TRUE(screen->controller()->catalogue().isLoadingProducts());
  EXPECT_EQ(screen->body(), PosScreen::Body::Loading);
  // The placeholder count comes from the layout metrics for the current width.
  EXPECT_EQ(screen->shimmerGrid()->tileCount(), screen->currentMetrics().shimmerCount);
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->catalogue().isLoadingProducts(); }));
  EXPECT_EQ(screen->body(), PosScreen::Body::Grid);
  EXPECT_EQ(screen->shimmerGrid()->tileCount(), 0);
}
