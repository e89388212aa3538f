#pragma once

#include <QTest>

#include <chrono>
#include <optional>

#include "navigation/app_lifecycle.h"
#include "pos_store.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/product_card.h"
#include "screens/shell/main_screen.h"
#include "shell_test_fixture.h"
#include "widgets/nav_destination.h"

// The signed-in owner's shell with the program's own tabs, the cashier tab
// selling against the stand-in (no automatic receipt print); tabs are chosen
// by a click on the rail.
class TillShellFixture : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    server.state().write([](devserver::StoreData& d) {
      devserver::posTenant(d, devserver::demo::kOwnerSlug).posSettings["auto_print_receipt"] = false;
    });
  }

  // Signs in at the main outlet and opens the shell on the cashier tab, its
  // products and stock loaded.
  void openShell() {
    signIn();
    Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
    Preferences::setString("outlet_name", "Kopi Senja Pusat");
    MainScreen::Options o;
    o.sessionCheckInterval = std::chrono::hours(1);
    o.claimPollInterval = std::chrono::hours(1);
    o.lifecycle = &lifecycle;
    shell = new MainScreen(o);
    nav.pushRoute(shell);
    nav.show();
    ASSERT_TRUE(waitFor([&] { return tileStock(kRotiBakar).has_value(); }, 10000));
  }

  void clickTab(const QString& label) {
    for (NavDestination* tab : shell->railDestinations())
      if (tab->label() == label) {
        QTest::mouseClick(tab, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no tab " << label.toStdString();
  }

  PosScreen* pos() const { return qobject_cast<PosScreen*>(shell->tabScreen(QStringLiteral("pos"))); }
  PosController* till() const { return pos()->controller(); }
  CheckoutFlow* checkout() const { return pos()->findChild<CheckoutFlow*>(); }

  // A tap on the product's tile, and the piece in the cart.
  void tapTile(qint64 productId) {
    const int before = till()->cart().itemCount();
    ProductCard* card = pos()->cardFor(productId);
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return till()->cart().itemCount() == before + 1; }));
  }
  // The tile's stock as the till shows it.
  std::optional<qint64> tileStock(qint64 productId) const {
    ProductCard* card = pos() ? pos()->cardFor(productId) : nullptr;
    return card ? card->stockQty() : std::nullopt;
  }

  long long stock(int outlet, qint64 productId) {
    return server.state().write([&](devserver::StoreData& d) {
      return devserver::stockOf(d, devserver::demo::kOwnerSlug, outlet, int(productId));
    });
  }
  int sales() {
    return server.state().write(
        [](devserver::StoreData& d) { return devserver::saleCount(d, devserver::demo::kOwnerSlug); });
  }

  static constexpr qint64 kCroissant = 9;  // the branch has none left
  static constexpr qint64 kRotiBakar = 7;

  AppLifecycle lifecycle;
  MainScreen* shell = nullptr;
};
