#pragma once

#include <QComboBox>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>

#include "finance_store.h"
#include "screens/finance/add_transaction_controller.h"
#include "screens/finance/add_transaction_sheet.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/finance_screen.h"
#include "support/answer_fence.h"
#include "screens/shell/shell_test_fixture.h"

// A signed-in owner working in the main outlet, a navigator, and every snack
// bar text in the order shown.
class FinanceFixture : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    signIn();
    Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
    QObject::connect(&nav.snackBars(), &SnackBarHost::shown, &nav, [this](const QString& text) { snacks << text; });
    nav.show();
  }

  FinanceScreen* openScreen() {
    auto* screen = new FinanceScreen;
    nav.pushRoute(screen);
    screen->start();
    EXPECT_TRUE(waitFor([&] { return !screen->controller()->isLoading(); }));
    return screen;
  }

  AddTransactionSheet* openSheet(FinanceScreen* screen, int tab) {
    screen->tabBar()->setCurrentIndex(tab);
    screen->addButton()->click();
    auto* sheet = qobject_cast<AddTransactionSheet*>(nav.currentContext());
    EXPECT_TRUE(sheet);
    if (sheet) {
      EXPECT_TRUE(waitFor([&] { return !sheet->controller()->isLoadingCategories(); }));
    }
    return sheet;
  }

  static void choose(AddTransactionSheet* sheet, const QString& name) {
    sheet->categoryBox()->setCurrentIndex(sheet->categoryBox()->findText(name));
  }

  bool snackSeen(const QString& text) {
    return waitFor([&] {
      // Queued bars count as shown for the test: they will show in order.
      return snacks.contains(text) || nav.snackBars().currentText() == text;
    });
  }
  int entryCount() {
    return server.state().write(
        [](devserver::StoreData& d) { return devserver::financeEntryCount(d, devserver::demo::kOwnerSlug); });
  }

  void TearDown() override {
    // Sheets and dialogs still open end with no result, so the screens'
    // coroutines waiting on them finish before the navigator goes.
    nav.clearAndPushRoute(new QWidget);
    // The closed routes' frames go now, and whatever their coroutines still
    // asked of the stand-in is answered before the server stops. A test
    // skipped before its set-up asked nothing and has no client to drain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!IsSkipped()) kaveron::test::drainAnswers(server);
    SignedInFixture::TearDown();
  }

  // The raw query of the latest request to the route.
  std::string queryOfLast(const char* method, const char* path) {
    const auto requests = server.requestsTo(method, path);
    return requests.empty() ? std::string("(none)") : requests.back().rawQuery;
  }

  QStringList snacks;
};
