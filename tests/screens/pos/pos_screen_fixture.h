#pragma once

#include <QPointer>

#include "pos_store.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/pos_screen.h"
#include "screens/shell/shell_test_fixture.h"

// The cashier signed in against the stand-in with the cashier tab open on
// the navigator, its first load over.
class PosScreenFixture : public SignedInFixture {
 protected:
  // Signs the cashier in (outlet "Kopi Senja Pusat"), with or without the
  // kitchen module, and opens the cashier tab once its first load is over.
  PosScreen* open(bool kitchen = false) {
    server.state().setTenantModules(devserver::demo::kOwnerSlug,
                                    kitchen ? std::vector<std::string>{"kitchen"} : std::vector<std::string>{});
    signIn(devserver::demo::kCashierEmail, devserver::demo::kCashierPassword);
    screen = new PosScreen;
    nav.pushRoute(screen);
    nav.show();
    screen->start();
    EXPECT_TRUE(waitFor([&] { return loaded(); }));
    return screen;
  }

  bool loaded() const {
    PosController* s = screen->controller();
    return !s->catalogue().isLoadingProducts() && !s->catalogue().isLoadingCategories() &&
           !s->catalogue().products().isEmpty();
  }

  int productRequests() const { return server.count("GET", "/products"); }

  void setStock(int productId, long long quantity) {
    server.state().write([&](devserver::StoreData& d) {
      devserver::posTenant(d, devserver::demo::kOwnerSlug).stock[{devserver::demo::kMainOutletId, productId, 0}] =
          quantity;
      return 0;
    });
  }

  const Product& product(qint64 id) const {
    for (const Product& p : screen->controller()->catalogue().products())
      if (p.id == id) return p;
    ADD_FAILURE() << "no product " << id;
    return screen->controller()->catalogue().products().front();
  }

  QString snackText() { return nav.snackBars().currentText(); }

  QPointer<PosScreen> screen;
};
