// A double click, as two real clicks on the real widgets, on a button that
// opens a question or sheet or starts a payment, at every window size the
// till runs at: the second click never closes what the first opened, never
// opens the checkout again, and never leaves the form saying something else
// than what it holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "finance_store.h"
#include "screens/finance/add_transaction_controller.h"
#include "screens/finance/add_transaction_sheet.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/customer_page.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/exactly_once_fixture.h"
#include "support/double_click.h"
#include "widgets/confirm_dialog.h"
#include "widgets/progress_button.h"

using devserver::Fault;
using kaveron::test::doubleClickAt;

namespace {

// Helpers that bring each route's button on screen from a fresh cart; one test body reuses this
// fixture for every route and window size, so each case depends on reset() running first.
class DoubleClickRoutesTest : public ExactlyOnceFixture {
 protected:
  // The payment page for the cart as "Bayar" opens it now.
  PaymentPage* openPayment() {
    if (!flow->cartPage()) flow->openCartPage();
    flow->startCheckout();
    // A new sale passes the customer page first: "Lewati".
    EXPECT_TRUE(waitFor([&] { return top<PaymentPage>() || (top<CustomerPage>() && !top<CustomerPage>()->isLoading()); }));
    if (CustomerPage* customers = top<CustomerPage>()) QTest::mouseClick(customers->skipButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return top<PaymentPage>() != nullptr && !top<PaymentPage>()->isLoading(); }));
    PaymentPage* page = top<PaymentPage>();
    // A fixed-amount page keeps its amount; otherwise 20000 covers the single 15000 line each case
    // puts in the cart.
    if (page && !page->isFixed()) page->amountField()->setText(QStringLiteral("20000"));
    return page;
  }
  CartPanel* cartPanel() {
    if (!flow->cartPage()) flow->openCartPage();
    // The sheet must be visible, since its buttons are clicked by position in the window rather
    // than directly.
    EXPECT_TRUE(waitFor([&] { return flow->cartPage()->sheet() && flow->cartPage()->sheet()->isVisible(); }));
    return flow->cartPage()->sheet();
  }
  // Maps the widget's centre into window coordinates, so doubleClickAt on nav lands on whatever
  // widget is under that point, as a pointer would.
  static QPoint centreOf(QWidget* widget, QWidget* window) { return widget->mapTo(window, widget->rect().center()); }
  int categories() {
    return server.state().write(
        [&](devserver::StoreData& d) { return int(devserver::financeTenant(d, slug).categories.size()); });
  }
  // Back to an empty till with no attempt open, for the next case.
  void reset() {
    // Clearing snack bars, popping pages and flushing deferred deletes leaves no closed dialog for
    // top<>() to find in the next case.
    nav->snackBars().clear();
    nav->popToFirst();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (state->isBillMode()) bills->exitBillMode();
    // Abandoning the submission keeps an attempt left in doubt by one case from carrying its key
    // into the next.
    state->submission().abandon();
    state->clearTransactionState();
  }
};

TEST_F(DoubleClickRoutesTest, TheSecondClickNeverUndoesOrRepeatsTheFirst) {
  enum class Route { EndAttempt, UncertainNotice, OpenBill, SaveCategoryAnswered, SaveCategoryPending, ConfirmRefused };
  const struct {
    const char* name;
    Route route;
  } routes[] = {{"\"Batalkan percobaan ini\"", Route::EndAttempt},
                {"\"Konfirmasi Pembayaran\" ending in doubt", Route::UncertainNotice},
                {"\"Open Bill\"", Route::OpenBill},
                {"\"Simpan Kategori\" answered before the second click", Route::SaveCategoryAnswered},
                {"\"Simpan Kategori\" answered after it", Route::SaveCategoryPending},
                {"\"Konfirmasi Pembayaran\" refused at once", Route::ConfirmRefused}};
  // Six routes at four sizes give 24 cases, each run from a reset till.
  const QSize sizes[] = {{1280, 800}, {800, 600}, {480, 800}, {360, 640}};
  // Each category case gets a new name, "Parkir 1", "Parkir 2" and so on, across all eight such
  // cases.
  int made = 0;
  for (const auto& r : routes) {
    for (const QSize size : sizes) {
      SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
      // Resizing before reset(), with events processed, lets the pages be laid out at the new
      // size.
      nav->resize(size);
      QCoreApplication::processEvents();
      reset();
      state->cart().add(demoLine(7, 15000));
      const int salesBefore = sales();
      switch (r.route) {
        case Route::EndAttempt: {
          // One POST /sales is applied and then answered 502, so the first sale ends in doubt and
          // the reopened payment page offers its abandon button.
          server.script("POST", "/sales", Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}}), 1);
          ASSERT_EQ(sell(cash(20000)), Seen::Uncertain);
          goOn();
          PaymentPage* page = openPayment();
          ASSERT_NE(page, nullptr);
          ASSERT_NE(page->abandonButton(), nullptr);
          doubleClickAt(nav, centreOf(page->abandonButton(), nav));
          QCoreApplication::processEvents();
          auto* ask = top<ConfirmDialog>();
          // The second click must leave the confirm question open, showing the end-attempt text.
          ASSERT_NE(ask, nullptr) << "the question was closed by the second click";
          EXPECT_EQ(ask->confirmButton()->text(), AttemptPrompt::kEndText);
          break;
        }
        case Route::UncertainNotice: {
          server.script("POST", "/sales", Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}}), 1);
          PaymentPage* page = openPayment();
          ASSERT_NE(page, nullptr);
          doubleClickAt(nav, centreOf(page->confirmButton(), nav),
                        [&] { EXPECT_TRUE(waitFor([&] { return seen() == Seen::Uncertain; }, 10000)); });
          QCoreApplication::processEvents();
          EXPECT_EQ(seen(), Seen::Uncertain) << "the notice was closed before it could be read";
          EXPECT_EQ(sales(), salesBefore + 1);
          break;
        }
        case Route::OpenBill: {
          QPushButton* open = cartPanel()->secondaryButton();
          ASSERT_TRUE(open->isVisible());
          doubleClickAt(nav, centreOf(open, nav));
          QCoreApplication::processEvents();
          EXPECT_NE(top<BillInfoSheet>(), nullptr) << "the sheet was closed by the second click";
          break;
        }
        case Route::SaveCategoryAnswered:
        case Route::SaveCategoryPending: {
          // Answered means the save's reply arrives before the second click; pending means it
          // arrives after.
          const bool answered = r.route == Route::SaveCategoryAnswered;
          auto* sheet = new AddTransactionSheet(QStringLiteral("expense"));
          const RouteHandle route = nav->openBottomSheet(sheet);
          ASSERT_TRUE(waitFor([&] { return !sheet->controller()->isLoadingCategories(); }));
          QTest::mouseClick(sheet->categoryFormToggle(), Qt::LeftButton);
          ASSERT_TRUE(sheet->controller()->showAddCategoryForm());
          // Laid out where the sheet shows it.
          ASSERT_TRUE(waitFor([&] { return sheet->saveCategoryButton()->isVisible(); }));
          QCoreApplication::processEvents();
          const QString name = QStringLiteral("Parkir %1").arg(++made);
          for (QLineEdit* field : sheet->findChildren<QLineEdit*>())
            if (field->accessibleName() == QLatin1String("Nama kategori baru")) field->setText(name);
          const int before = categories();
          // In the pending case the 300 ms delay keeps the save in flight when the second click
          // lands.
          if (!answered) server.script("POST", "/finance-categories", Fault::delay(std::chrono::milliseconds(300)), 1);
          doubleClickAt(nav, centreOf(sheet->saveCategoryButton(), nav), [&] {
            if (answered) {
              EXPECT_TRUE(waitFor([&] { return !sheet->controller()->showAddCategoryForm(); }));
            }
            QCoreApplication::processEvents();
          });
          // Whichever case ran, exactly one category is made, and the chosen category and the
          // box's text both name it.
          ASSERT_TRUE(waitFor([&] { return !sheet->controller()->isSavingCategory(); }));
          QCoreApplication::processEvents();
          EXPECT_EQ(categories(), before + 1) << "one category made";
          // What the box shows chosen is what "Simpan" takes.
          ASSERT_TRUE(sheet->controller()->selectedCategory().has_value());
          EXPECT_EQ(sheet->controller()->selectedCategory()->name, name);
          EXPECT_EQ(sheet->categoryBox()->currentText(), name);
          nav->snackBars().clear();
          sheet->submit();
          // Submitting must not complain that no category is chosen, which would show the box
          // disagreeing with the controller.
          EXPECT_NE(nav->snackBars().currentText(), QStringLiteral("Pilih kategori terlebih dahulu"));
          route.close();
          break;
        }
        case Route::ConfirmRefused: {
          // The 422 refusal comes at once; the second click lands after its snack bar shows and
          // must not reopen the customer or payment page.
          server.script("POST", "/sales", Fault::reply(422, Json{{"message", "Stok tidak cukup"}}), 1);
          const auto postsBefore = server.count("POST", "/sales");
          PaymentPage* page = openPayment();
          ASSERT_NE(page, nullptr);
          doubleClickAt(nav, centreOf(page->confirmButton(), nav), [&] {
            EXPECT_TRUE(waitFor([&] { return nav->snackBars().currentText() == QStringLiteral("Stok tidak cukup"); }));
          });
          QCoreApplication::processEvents();
          EXPECT_EQ(top<CustomerPage>(), nullptr) << "the second click opened the checkout again";
          EXPECT_EQ(top<PaymentPage>(), nullptr) << "the second click opened the checkout again";
          // One POST was sent and no sale recorded.
          EXPECT_EQ(server.count("POST", "/sales"), postsBefore + 1) << "one try";
          EXPECT_EQ(sales(), salesBefore);
          break;
        }
      }
    }
  }
  // Leaves the till empty with no attempt open for the fixture's teardown.
  reset();
}

}  // namespace
