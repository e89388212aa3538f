/*
 * Renders the history list, its filter sheet and range picker, the transaction detail and the
 * daily report at several widths, and saves each as a named image. SetUp first opens the
 * screenshot folder and skips the test if that fails. It then calls useJakartaTime, signs in and
 * adds three sales dated yesterday to the owner tenant's store. show() sizes the navigation host,
 * makes the given screen its only route and starts it. Each test waits for the screen's controller
 * to stop loading before shoot() saves the settled host, and again after each step that starts a
 * new load.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "base/guarded_zone.h"
#include "sale_fixtures.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/history_screen.h"
#include "screens/sales/transaction_detail_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "theme/app_theme.h"
#include "widgets/option_sheet.h"
#include "support/screenshot_folder.h"

// Renders the back-office screens to PNG files for a look by eye. Runs only
// when KAVERON_SCREENSHOT_DIR names the folder to write to.
namespace {

using sale_fixtures::saleJson;

class SalesScreenshots : public SignedInFixture {
 protected:
  void SetUp() override {
    // The skip comes before the base SetUp, so a skipped run neither signs in nor adds sales.
    if (!shots.open()) GTEST_SKIP() << kaveron::test::ScreenshotFolder::kSkipReason;
    sale_fixtures::useJakartaTime();
    SignedInFixture::SetUp();
    signIn();
    // Yesterday gets a voided and a second card sale beside the seeded week.
    const std::string yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd").toStdString();
    server.state().write([&](devserver::StoreData& d) {
      auto& sales = devserver::posTenant(d, devserver::demo::kOwnerSlug).sales;
      // The sales get ids 900 to 902 and mix a voided sale with two completed ones. The last of
      // them has a fractional amount (38000.5) and a timestamp with microseconds.
      sales.push_back(saleJson(900, "voided", "cash", 27000, yesterday + "T14:20:00+07:00", 2));
      sales.push_back(saleJson(901, "completed", "debit-card", 64000, yesterday + "T15:05:00+07:00", 4));
      sales.push_back(saleJson(902, "completed", "qris", 38000.5, yesterday + "T16:45:00.250000+07:00", 2));
    });
  }

  void show(ShellTabScreen* screen, int width, int height = 800) {
    // The host is resized before it is shown and before the route is pushed, so the screen's first
    // layout is already at the target width.
    nav.resize(width, height);
    nav.show();
    nav.clearAndPushRoute(screen);
    screen->start();
  }

  // ASSERT_TRUE inside a helper only leaves the helper on failure, so the test goes on to its next
  // step.
  void shoot(const QString& name) { ASSERT_TRUE(shots.saveSettled(nav, server, name)); }

  kaveron::test::ScreenshotFolder shots;
};

TEST_F(SalesScreenshots, HistoryRangeAndDetail) {
  for (int width : {400, 800, 1280}) {
    auto* history = new HistoryScreen;
    // Below 600 pixels wide, the page gets 860 pixels of height instead of the default 800.
    show(history, width, width < 600 ? 860 : 800);
    waitFor([&] { return !history->controller().isLoading(); });
    // The third preset, computed from the controller's own clock, gives the label and range for
    // the week filter. setFilter starts a new load, hence the second wait.
    const auto week = HistoryController::presets(history->controller().now())[2];
    history->controller().setFilter(week.label, week.start, week.end);
    waitFor([&] { return !history->controller().isLoading(); });
    shoot(QStringLiteral("history-week-%1").arg(width));

    // startDetached lets the sheet's coroutine run on its own, so the test can shoot while the
    // sheet is still open.
    startDetached(history->showFilterOptions());
    waitFor([&] { return history->filterSheet().isActive(); });
    shoot(QStringLiteral("history-sheet-%1").arg(width));
    qobject_cast<OptionSheet*>(history->filterSheet().content())->row("custom")->click();
    waitFor([&] { return history->rangePicker().isActive(); });
    shoot(QStringLiteral("history-range-%1").arg(width));
    // The picker is closed before the detail pages are pushed, so it does not sit over them.
    history->rangePicker().close();

    for (const char* status : {"pending", "completed"}) {
      // Keeps the last sale of the filtered list that has this status and at least one item. If
      // none matches, the default SaleResponse is shown.
      SaleResponse chosen;
      for (const auto& s : history->controller().filteredSales())
        if (s.status == status && !s.items.isEmpty()) chosen = s;
      auto* detail = new TransactionDetailScreen(chosen);
      nav.pushRoute(detail);
      waitFor([&] { return !detail->controller().isLoading(); });
      shoot(QStringLiteral("detail-%1-%2").arg(status).arg(width));
      // Popping returns to the history page before the next status is looked up in the same list.
      nav.pop();
    }
  }
}

// A page built at one width and then resized must look like one built at
// the new width: grown from 800 to 1280 and shrunk from 1280 to 800.
TEST_F(SalesScreenshots, HistoryAndReportAfterAResize) {
  for (const auto& [built, resized] : {std::pair{800, 1280}, std::pair{1280, 800}}) {
    auto* history = new HistoryScreen;
    show(history, built);
    waitFor([&] { return !history->controller().isLoading(); });
    // The page has loaded at the built width, so this resize tests how it adapts rather than how
    // it first lays out.
    nav.resize(resized, 800);
    shoot(QStringLiteral("history-resized-%1-to-%2").arg(built).arg(resized));

    auto* report = new DailySalesReportScreen;
    show(report, built);
    waitFor([&] { return !report->controller().isLoading(); });
    // Picking yesterday makes the report cover the three sales added in SetUp.
    report->controller().pickDate(QDate::currentDate().addDays(-1));
    waitFor([&] { return !report->controller().isLoading(); });
    nav.resize(resized, 800);
    shoot(QStringLiteral("report-resized-%1-to-%2").arg(built).arg(resized));
  }
}

TEST_F(SalesScreenshots, DailyReport) {
  for (int width : {400, 800, 1280}) {
    auto* report = new DailySalesReportScreen;
    show(report, width, 900);
    waitFor([&] { return !report->controller().isLoading(); });
    report->controller().pickDate(QDate::currentDate().addDays(-1));
    waitFor([&] { return !report->controller().isLoading(); });
    shoot(QStringLiteral("report-%1").arg(width));
    // The sheets and the date picker are only shot at the narrowest width.
    if (width == 400) {
      // The task is kept in a local rather than detached, so it lives until the end of this block
      // while the sheet is shot.
      [[maybe_unused]] QCoro::Task<> sheet = report->showPaymentMethodOptions();
      waitFor([&] { return report->methodSheet().isActive(); });
      shoot(QStringLiteral("report-methods-%1").arg(width));
      // The method sheet is closed before the date picker opens, so only one of them is on screen.
      report->methodSheet().close();
      startDetached(report->pickReportDate());
      waitFor([&] { return report->datePicker().isActive(); });
      shoot(QStringLiteral("report-day-%1").arg(width));
    }
  }
}

}  // namespace
