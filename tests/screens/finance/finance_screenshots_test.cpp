/*
 * Renders the cash book, the add-entry sheet and the claims page to image files at three window
 * widths, for checking by eye. The fixture skips every test unless the screenshot folder opens,
 * and otherwise builds on the finance fixture's signed-in navigator and test server. Each shot is
 * taken through saveSettled with the navigator and the server. The tests cover the loaded lists, a
 * filled sheet, the claim list and its dialog, a save whose answer was lost, and an amount of
 * fifteen digits.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QTabBar>

#include "finance_test_fixture.h"
#include "screens/finance/add_transaction_controller.h"
#include "screens/finance/add_transaction_sheet.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/finance_screen.h"
#include "screens/finance/redemption_controller.h"
#include "screens/finance/redemption_screen.h"
#include "theme/app_theme.h"
#include "support/screenshot_folder.h"

// Renders the cash book, its sheet and the claim page to PNG files for a
// look by eye. Runs only when KAVERON_SCREENSHOT_DIR names the folder.
namespace {

// Adds a screenshot folder to the finance fixture.
class FinanceScreenshots : public FinanceFixture {
 protected:
  void SetUp() override {
    // The skip happens before the parent's set-up, so no sign-in is done, and the fixture's
    // tear-down then drains nothing.
    if (!shots.open()) GTEST_SKIP() << kaveron::test::ScreenshotFolder::kSkipReason;
    FinanceFixture::SetUp();
  }

  void shoot(const QString& name) { ASSERT_TRUE(shots.saveSettled(nav, server, name)); }

  // The cash book at `width`, loaded.
  FinanceScreen* openAt(int width) {
    // Replacing the stack with a blank widget first drops the previous width's screen before the
    // window is resized. Widths under 600 get a height of 860; wider windows get 800.
    nav.clearAndPushRoute(new QWidget);
    nav.resize(width, width < 600 ? 860 : 800);
    auto* screen = new FinanceScreen;
    nav.clearAndPushRoute(screen);
    // The screen only loads after start; the shot is taken once loading has ended.
    screen->start();
    EXPECT_TRUE(waitFor([&] { return !screen->controller()->isLoading(); }));
    return screen;
  }

  kaveron::test::ScreenshotFolder shots;
};

TEST_F(FinanceScreenshots, CashBookSheetAndClaims) {
  for (int width : {400, 800, 1280}) {
    FinanceScreen* screen = openAt(width);
    shoot(QStringLiteral("cashbook-%1-expense").arg(width));
    screen->tabBar()->setCurrentIndex(1);
    shoot(QStringLiteral("cashbook-%1-income").arg(width));

    screen->tabBar()->setCurrentIndex(0);
    screen->addButton()->click();
    auto* sheet = qobject_cast<AddTransactionSheet*>(nav.currentContext());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitFor([&] { return !sheet->controller()->isLoadingCategories(); }));
    // The form is opened and every field is filled without submitting, so the shot shows a filled
    // sheet.
    sheet->categoryFormToggle()->click();
    sheet->newCategoryField()->setText("Kebersihan");
    sheet->amountField()->setText("150000");
    sheet->descriptionField()->setPlainText("Beli sapu dan pel");
    shoot(QStringLiteral("cashbook-%1-sheet").arg(width));
    // The sheet is closed before the claims page is pushed on top of the cash book.
    nav.maybePop();

    auto* claims = new RedemptionScreen;
    nav.pushRoute(claims);
    ASSERT_TRUE(waitFor([&] { return claims->bodyState() == "list"; }));
    shoot(QStringLiteral("claims-%1").arg(width));
    // Clicking the button of claim 1 opens its confirm dialog, which is shot and then popped.
    claims->confirmButton(1)->click();
    shoot(QStringLiteral("claims-%1-dialog").arg(width));
    nav.maybePop();
  }
}

// The sheet after a save whose answer was lost, and the question an edit
// then brings.
TEST_F(FinanceScreenshots, AnUncertainSaveAndTheSameEntryQuestion) {
  for (int width : {400, 800, 1280}) {
    FinanceScreen* screen = openAt(width);
    screen->addButton()->click();
    auto* sheet = qobject_cast<AddTransactionSheet*>(nav.currentContext());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitFor([&] { return !sheet->controller()->isLoadingCategories(); }));
    sheet->categoryBox()->setCurrentIndex(sheet->categoryBox()->findText("Operasional"));
    sheet->amountField()->setText("50000");
    sheet->descriptionField()->setPlainText("Beli gas");
    // The next POST is applied by the server, but its answer is dropped, so the sheet ends in the
    // uncertain state.
    server.script("POST", "/finances", devserver::Fault::applyThenDrop(), 1);
    sheet->submit();
    ASSERT_TRUE(waitFor([&] { return sheet->controller()->isUncertain() && !sheet->controller()->isSaving(); }));
    shoot(QStringLiteral("cashbook-%1-sheet-uncertain").arg(width));
    // A changed amount submitted after the uncertain save brings up a question on a new route,
    // which the wait detects.
    sheet->amountField()->setText("5000");
    sheet->submit();
    ASSERT_TRUE(waitFor([&] { return nav.currentContext() != sheet; }));
    shoot(QStringLiteral("cashbook-%1-same-entry-question").arg(width));
  }
}

// One entry of an amount far beyond the usual keeps every card, and the
// difference line, inside the window.
TEST_F(FinanceScreenshots, ALongAmountAtEveryWidth) {
  // A fifteen-digit expense dated today is added to the main outlet before any width is opened, so
  // every width shows it.
  server.state().write([](devserver::StoreData& d) {
    devserver::addFinanceEntry(d, devserver::demo::kOwnerSlug, devserver::demo::kMainOutletId, "expense",
                               987654321987654.0, "Mesin espresso dua grup",
                               QDate::currentDate().toString("yyyy-MM-dd").toStdString());
  });
  for (int width : {400, 800, 1280}) {
    openAt(width);
    shoot(QStringLiteral("cashbook-%1-long-amount").arg(width));
  }
}

}  // namespace
