// A double click on the till: the first click opens a page, the second,
// arriving at the same point once the page is there, lands on whatever that
// page shows under the pointer. The page that opened ignores it, so a double
// click never chooses for the cashier; a click of the cashier's own, later,
// at the same point, does what it says.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>

#include <functional>

#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/pages/loyalty_page.h"
#include "screens/pos/pages/success_dialog.h"
#include "support/screen_settle.h"
#include "till_shell_fixture.h"

namespace {

class TillDoubleClickTest : public TillShellFixture {
 protected:
  // What a stray click could change: the page on top and the transaction.
  struct Look {
    QWidget* top = nullptr;
    int pieces = 0;
    std::optional<qint64> customer;
    std::optional<QString> loyalty;
    bool operator==(const Look&) const = default;
  };
  Look look() const {
    const Cart& cart = till()->cart();
    return Look{nav.currentContext(), cart.itemCount(),
                cart.customer() ? std::optional<qint64>(cart.customer()->id) : std::nullopt, cart.loyaltyType()};
  }

  std::string underName(QPoint at) const {
    const QWidget* under = nav.childAt(at);
    return under ? under->metaObject()->className() + std::string(" ") + under->accessibleName().toStdString()
                 : "nothing";
  }
  // A click at `at` (window coordinates) on the widget that lies there now.
  void clickAt(QPoint at) {
    QWidget* under = nav.childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&nav, at));
  }
};

TEST_F(TillDoubleClickTest, ThePageThatOpenedIgnoresTheSecondClick) {
  struct Case {
    const char* name;
    // Brings the till to where the first click is made and gives its target.
    std::function<QWidget*()> prepare;
    // The page the first click leads to is on top. Its work may read from
    // the server before the page comes: a stand-in with nothing in flight
    // does not tell that the read has not gone out yet.
    std::function<bool()> arrived;
  };
  const auto customers = [this] { return qobject_cast<CustomerPage*>(nav.currentContext()); };
  const auto cartPage = [this] { return checkout()->cartPage(); };
  const Case cases[] = {
      {"\"Bayar\"",
       [&] {
         checkout()->openCartPage();
         EXPECT_TRUE(waitFor([&] { return cartPage() && cartPage()->sheet(); }));
         return static_cast<QWidget*>(cartPage()->sheet()->checkoutButton());
       },
       [&] { return customers() != nullptr; }},
      {"a customer row",
       [&] {
         checkout()->openCartPage();
         checkout()->startCheckout();
         EXPECT_TRUE(waitFor([&] { return customers() && !customers()->isLoading() && customers()->tileAt(0); }));
         return static_cast<QWidget*>(customers() ? customers()->tileAt(0) : nullptr);
       },
       [this] { return qobject_cast<LoyaltyPage*>(nav.currentContext()) != nullptr; }},
      {"\"Transaksi Baru\"",
       [&] {
         checkout()->openCartPage();
         QSignalSpy finished(checkout(), &CheckoutFlow::saleFinished);
         checkout()->confirmPayment(PaymentResult{QStringLiteral("cash"), 50000, std::nullopt});
         EXPECT_TRUE(waitFor([&] { return finished.count() > 0; }, 10000));
         SuccessDialog* done = checkout()->successDialog();
         return static_cast<QWidget*>(done ? done->newTransactionButton() : nullptr);
       },
       [this] { return checkout()->successDialog() == nullptr && !qobject_cast<SuccessDialog*>(nav.currentContext()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openShell();
    tapTile(kRotiBakar);
    QWidget* target = c.prepare();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(kaveron::test::waitUntilSettled(nav, server));
    const QPoint at = target->mapTo(&nav, target->rect().center());
    const Look before = look();

    QTest::mouseClick(target, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !(look() == before) && c.arrived(); })) << "the first click opened nothing";
    // Whatever the new page shows under the pointer is there before the second click.
    ASSERT_TRUE(kaveron::test::waitUntilSettled(nav, server));
    const Look opened = look();
    ASSERT_NE(opened.top, before.top) << "a page opened";
    // The second click of the double click: within the double-click interval
    // of the first (QTest spaces its clicks out by that interval).
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    clickAt(at);
    kaveron::test::waitUntilSettled(nav, server);
    EXPECT_TRUE(look() == opened) << "the second click was taken by " << underName(at);

    // The cashier's own click, later, at the same point.
    clickAt(at);
    EXPECT_TRUE(waitFor([&] { return !(look() == opened); })) << "the page takes a click of its own on " << underName(at);
    nav.clearAndPushRoute(new QWidget);
  }
}

}  // namespace
