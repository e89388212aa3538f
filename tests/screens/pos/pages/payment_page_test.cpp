#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "screens/pos/checkout/checkout_fixture.h"
#include "screens/pos/pages/payment_page.h"
#include "support/tab_chain.h"

namespace {

class PaymentPageTest : public CheckoutFixture {
 protected:
  // Chips made again show once the event loop has laid them out.
  static bool chipsShown(PaymentPage* page) {
    int shown = 0;
    for (QPushButton* chip : page->findChildren<QPushButton*>())
      for (const PaymentMethod& method : page->methods())
        shown += chip->accessibleName() == method.name && chip->isVisible();
    return shown == page->methods().size();
  }
  PaymentPage* openPayment() {
    for (const CartItem& line : demoCartOfFiftyThousand()) state->cart().add(line);
    flow->openCartPage();
    flow->pages().showPayment();
    PaymentPage* page = top<PaymentPage>();
    EXPECT_NE(page, nullptr);
    if (page) {
      EXPECT_TRUE(waitFor([&] { return !page->isLoading() && chipsShown(page); }));
    }
    return page;
  }
  QList<kaveron::test::TabStop> chainFromTheBack() {
    nav->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(nav));
    QWidget* back = nullptr;
    for (QWidget* w : top<PaymentPage>()->findChildren<QWidget*>())
      if (w->accessibleName() == QStringLiteral("Kembali") && w->isVisible()) back = w;
    EXPECT_NE(back, nullptr);
    if (!back) return {};
    back->setFocus(Qt::TabFocusReason);
    return kaveron::test::walkTabChain();
  }
};

}  // namespace

// The page read from the top: back, the methods above the amount, the amount,
// then the button. Every stop named and seen; none on the page's scroll area
// or the navigator.
TEST_F(PaymentPageTest, TabWalksThePageFromTopToBottomWithEveryStopNamedAndSeen) {
  PaymentPage* page = openPayment();
  ASSERT_NE(page, nullptr);
  QStringList methods;
  for (const PaymentMethod& method : page->methods()) methods << method.name;
  ASSERT_GE(methods.size(), 2);
  ASSERT_EQ(methods.first(), QStringLiteral("Tunai"));
  const QStringList expected = QStringList{"Kembali"} + methods + QStringList{"Jumlah Bayar", "Konfirmasi Pembayaran"};
  QList<kaveron::test::TabStop> stops = chainFromTheBack();
  EXPECT_EQ(kaveron::test::namesOf(stops), expected);
  kaveron::test::expectNamedVisibleInScreenOrder(stops, *nav);

  // Choosing a method builds the chips again: the chain and the focus stay.
  for (const auto& stop : stops)
    if (stop.name == QStringLiteral("QRIS")) {
      stop.widget->setFocus(Qt::TabFocusReason);
      QTest::keyClick(stop.widget, Qt::Key_Space);
    }
  ASSERT_EQ(page->selectedMethod().code, QStringLiteral("qris"));
  ASSERT_TRUE(waitFor([&] { return chipsShown(page) && QApplication::focusWidget() != nullptr; }));
  EXPECT_EQ(QApplication::focusWidget()->accessibleName(), QStringLiteral("QRIS")) << "focus stays on the chosen chip";
  stops = chainFromTheBack();
  EXPECT_EQ(kaveron::test::namesOf(stops), QStringList{"Kembali"} + methods + QStringList{"Konfirmasi Pembayaran"})
      << "no amount for a method that is not cash";
  kaveron::test::expectNamedVisibleInScreenOrder(stops, *nav);
}

// A page just opened does not hand its focus to the way back: Return there
// must not leave the page.
TEST_F(PaymentPageTest, FocusOnOpeningIsNeverTheBackButton) {
  PaymentPage* page = openPayment();
  ASSERT_NE(page, nullptr);
  nav->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(nav));
  const QWidget* focused = QApplication::focusWidget();
  EXPECT_TRUE(!focused || focused->accessibleName() != QStringLiteral("Kembali"));
}
