/*
 * Drives each laundry screen through the shared navigator at three window widths and saves a
 * settled picture after each state. The states are the order board, a filled create form, the
 * payment sheet over a snack bar, the board with only the snack bar, the report, its date picker,
 * and the report after a scripted server error. The fixture skips before signing in when the
 * screenshot folder cannot be opened, and otherwise signs in as the laundry owner. Each width
 * starts from a blank route, so no screen from the last width stays in the pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "laundry_fixture.h"
#include "screens/laundry/laundry_board_screen.h"
#include "screens/laundry/laundry_create_screen.h"
#include "screens/laundry/laundry_item_row_view.h"
#include "screens/laundry/laundry_report_screen.h"
#include "screens/laundry/laundry_snack.h"
#include "theme/app_theme.h"
#include "widgets/button_row_list_view.h"
#include "widgets/toggle_switch.h"
#include "support/screenshot_folder.h"

// Renders the laundry screens to PNG files for a look by eye. Runs only when
// KAVERON_SCREENSHOT_DIR names the folder to write to.
namespace {

class LaundryScreenshots : public SignedInFixture {
 protected:
  void SetUp() override {
    // Skipping returns before the base SetUp, so no sign-in or server work happens when there is
    // nowhere to write.
    if (!shots.open()) GTEST_SKIP() << kaveron::test::ScreenshotFolder::kSkipReason;
    SignedInFixture::SetUp();
    signIn(devserver::demo::kLaundryOwnerEmail, devserver::demo::kLaundryOwnerPassword);
  }

  // Inside this void helper ASSERT_TRUE only returns from shoot, so a failed save is recorded as a
  // failure while the test goes on to its next step.
  void shoot(const QString& name) { ASSERT_TRUE(shots.saveSettled(nav, server, name)); }

  void resizeTo(int width) {
    // Clearing to a blank widget drops every route left from the previous width before this
    // width's screens are pushed.
    nav.clearAndPushRoute(new QWidget);
    // Windows narrower than 600 are 860 high, others 800: 400 gives 400×860, while 800 and 1280
    // give 800 high.
    nav.resize(width, width < 600 ? 860 : 800);
    nav.show();
  }

  kaveron::test::ScreenshotFolder shots;
};

TEST_F(LaundryScreenshots, BoardFormSheetAndReport) {
  for (int width : {400, 800, 1280}) {
    const QString w = QString::number(width);
    resizeTo(width);
    auto* board = new LaundryBoardScreen;
    nav.pushRoute(board);
    // The asserted wait keeps a still-loading board out of the picture, and a timeout stops the
    // test instead.
    ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
    shoot("laundry_board_" + w);

    auto* form = new LaundryCreateScreen;
    nav.pushRoute(form);
    ASSERT_TRUE(waitFor([&] { return form->servicesLoaded(); }));
    LaundryItemRowView* first = form->rowViews().at(0);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the signal
    // is emitted by hand to run the row's reaction to a picked service.
    first->serviceBox()->setCurrentIndex(1);
    emit first->serviceBox()->activated(1);
    QTest::keyClicks(first->qtyField(), ",5");
    form->addRowButton()->click();
    LaundryItemRowView* second = form->rowViews().at(1);
    QTest::keyClicks(second->nameField(), "Bed Cover");
    QTest::keyClicks(second->unitField(), "pcs");
    QTest::keyClicks(second->priceField(), "15.000");
    QTest::keyClicks(form->customerNameField(), "Dewi Lestari");
    form->payNowSwitch()->setChecked(true);
    nav.resize(width, 1750);  // the whole form in one picture
    shoot("laundry_form_" + w);
    // The usual height is restored before the board is pictured again.
    nav.resize(width, width < 600 ? 860 : 800);
    nav.pop();

    // The bar of the last action is still up when the sheet opens.
    showLaundrySnack(board, QStringLiteral("Status berhasil diperbarui"));
    // Clicks the pay button of the card at index 4 by its area inside the list's viewport, and
    // then waits until a bottom sheet is the top route.
    QTest::mouseClick(board->orderList()->viewport(), Qt::LeftButton, {},
                      board->buttonArea(4, LaundryCardButton::Kind::Pay).center());
    ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
    shoot("laundry_payment_sheet_" + w);
    // Closing the sheet leaves the snack bar over the board, and the bars are then cleared so none
    // carries into the report pictures.
    nav.maybePop();
    shoot("laundry_board_snack_" + w);
    nav.snackBars().clear();

    auto* report = new LaundryReportScreen;
    nav.pushRoute(report);
    ASSERT_TRUE(waitFor([&] { return !report->isLoading(); }));
    shoot("laundry_report_" + w);
    // Clicking the end date field opens the picker, awaited as a dialog route.
    QTest::mouseClick(report->endField(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::Dialog; }));
    shoot("laundry_report_date_picker_" + w);
    nav.maybePop();

    // The report request is scripted to fail with a 500 and a message, with a count of 1, so the
    // reload below shows the screen's error state.
    server.script("GET", "/laundry/report", devserver::Fault::reply(500, {{"message", "Laporan sedang disusun ulang"}}),
                  1);
    // Picking the range's own start again makes the report load anew, which meets the scripted
    // failure.
    report->applyPick(true, report->range().start);
    ASSERT_TRUE(waitFor([&] { return !report->isLoading(); }));
    shoot("laundry_report_error_" + w);
    nav.pop();
  }
}

}  // namespace
