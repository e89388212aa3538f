/*
 * Tests for the finance screen and its add-entry sheet, driven through the signed-in fixture
 * against the test server with its demo data. Each test opens the screen, waits for its controller
 * to stop loading, and then scripts server faults or delays to check what the lists, totals, error
 * text and snack bars show. Reload tests cover partial failures, outlet switches and overlapping
 * requests, where only the latest answers may land. Sheet tests cover amount and description
 * checks, category creation and a retried save. Two plain tests check the controller's static
 * helpers and the screen's content width cap.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "finance_test_fixture.h"
#include "models/money_input.h"
#include "models/formatters.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "screens/finance/add_transaction_controller.h"
#include "screens/finance/add_transaction_sheet.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/cash_book_entry_model.h"
#include "screens/finance/finance_screen.h"
#include "widgets/progress_button.h"
#include "support/answer_fence.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

using FinanceScreenTest = FinanceFixture;

// The demo book of the main outlet has three expense entries and two income entries; both lists
// must show them newest first.
TEST_F(FinanceScreenTest, ShowsBothListsNewestFirstAndTheTotals) {
  FinanceScreen* screen = openScreen();
  EXPECT_EQ(screen->entryTitles(0), (QStringList{"Operasional", "Utilitas (Listrik, Air)", "Sewa"}));
  EXPECT_EQ(screen->entryTitles(1), (QStringList{"Penjualan", "Modal"}));
  // Every entry is a row the accessibility layer names by its texts, and its
  // amount and arrow are painted in the kind's colour.
  for (QListView* list : screen->findChildren<QListView*>("financeList")) {
    // The list's accessible name decides its kind here, and any name other than the income one is
    // checked as an expense list.
    const bool income = list->accessibleName() == "Kas Masuk";
    SCOPED_TRACE(list->accessibleName().toStdString());
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(rows, nullptr);
    // One accessible child per model row, so child i can be matched against model row i below.
    ASSERT_EQ(rows->childCount(), list->model()->rowCount());
    for (int i = 0; i < rows->childCount(); ++i) {
      const QModelIndex entry = list->model()->index(i, 0);
      const QString name = rows->child(i)->text(QAccessible::Name);
      // Only the start (kind, then title) and the end (date, then amount) of the spoken name are
      // fixed; whatever lies between is not checked.
      EXPECT_TRUE(name.startsWith((income ? "Kas masuk, " : "Kas keluar, ") + entry.data(Qt::DisplayRole).toString()))
          << name.toStdString();
      EXPECT_TRUE(name.endsWith(", " + entry.data(CashBookEntryModel::DateRole).toString() + ", " +
                                entry.data(CashBookEntryModel::AmountRole).toString()))
          << name.toStdString();
    }
    // A list on a tab that is not shown can have zero height, so it is given 400 pixels to paint;
    // the width of 800 leaves room for the amount column.
    list->resize(800, list->height() > 0 ? list->height() : 400);
    QImage painted(list->viewport()->size(), QImage::Format_ARGB32);
    // White fill first, so pixels the view leaves unpainted can never count as the kind's colour.
    painted.fill(Qt::white);
    list->viewport()->render(&painted);
    const QColor kind = income ? AppPalette::emerald : AppPalette::danger;
    int inKind = 0;
    for (int y = 0; y < painted.height(); ++y) {
      for (int x = 0; x < painted.width(); ++x) {
        const QRgb p = painted.pixel(x, y);
        // A pixel counts when each channel is within 24 of the kind's colour, which lets
        // antialiased edges of the arrow and digits count too.
        inKind += std::abs(qRed(p) - kind.red()) < 24 && std::abs(qGreen(p) - kind.green()) < 24 &&
                  std::abs(qBlue(p) - kind.blue()) < 24;
      }
    }
    EXPECT_GT(inKind, 10) << "the arrow and the amount are drawn in the kind's colour";
  }
  // Exactly two lists, so the loop above checked both the income and the expense list.
  EXPECT_EQ(screen->findChildren<QListView*>("financeList").size(), 2);
  EXPECT_EQ(screen->incomeText(), "Rp 1.350.000");
  EXPECT_EQ(screen->expenseText(), "Rp 3.500.000");
  // The net is income minus expense: 1.350.000 − 3.500.000 = −2.150.000, with the minus sign
  // written before the currency.
  EXPECT_EQ(screen->differenceText(), "Selisih (Nett): -Rp 2.150.000");
  // The add button's label follows the tab: tab 0 is expenses, tab 1 is income.
  EXPECT_EQ(screen->addButton()->text(), "Tambah Kas Keluar");
  screen->tabBar()->setCurrentIndex(1);
  EXPECT_EQ(screen->addButton()->text(), "Tambah Kas Masuk");

  // Only the next summary request gets these totals, and the lists keep their demo answers; the
  // net becomes 250.000 − 1.500.000 = −1.250.000.
  server.script("GET", "/finances/summary",
                Fault::reply(200, Json{{"data", {{"total_income", 250000}, {"total_expense", 1500000}}}}), 1);
  screen->refreshData();
  // refreshData answers asynchronously, so the new net is waited for rather than read at once.
  ASSERT_TRUE(waitFor([&] { return screen->differenceText() == "Selisih (Nett): -Rp 1.250.000"; }));
}

// The owner's entries are cleared before the screen opens, so each tab shows its own empty text
// and the net is zero with no sign.
TEST_F(FinanceScreenTest, EmptyListsSayWhatIsMissing) {
  server.state().write(
      [](devserver::StoreData& d) { devserver::financeTenant(d, devserver::demo::kOwnerSlug).entries.clear(); });
  FinanceScreen* screen = openScreen();
  EXPECT_EQ(screen->emptyText(0), "Belum ada kas keluar");
  EXPECT_EQ(screen->emptyText(1), "Belum ada kas masuk");
  EXPECT_EQ(screen->differenceText(), "Selisih (Nett): Rp 0");
}

TEST_F(FinanceScreenTest, AFailingSecondLoadSkipsTheSummaryAndKeepsTheBook) {
  FinanceScreen* screen = openScreen();
  // Request counts are taken before the reload so that only this reload's calls are compared.
  const int summaries = server.count("GET", "/finances/summary");
  const int lists = server.count("GET", "/finances");
  // The expense list answers late, so the failure can be set up for the
  // income list that follows it.
  server.script("GET", "/finances", Fault::delay(300ms), 1);
  screen->refreshData();
  // Waiting until the expense list request has been sent makes the 500 below apply to the next
  // list call, the income list.
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/finances") == lists + 1; }));
  server.script("GET", "/finances", Fault::reply(500, Json{{"message", "Server sibuk"}}), 1);
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->isLoading(); }));
  // Both list calls were made, but no summary followed the failed one.
  EXPECT_EQ(server.count("GET", "/finances"), lists + 2);
  EXPECT_EQ(server.count("GET", "/finances/summary"), summaries);
  EXPECT_TRUE(snackSeen("Gagal memuat data: HTTP 500: Server sibuk"));
  // After a failed reload the previous entries and totals stay, and the failure appears only as a
  // snack bar, not as the in-place error.
  EXPECT_EQ(screen->entryTitles(0).size(), 3);
  EXPECT_EQ(screen->incomeText(), "Rp 1.350.000");
  EXPECT_EQ(screen->errorShown(), "");  // the earlier book stays in place
}

TEST_F(FinanceScreenTest, AnOutletSwitchClearsThePreviousBookAtOnce) {
  FinanceScreen* screen = openScreen();
  ASSERT_EQ(screen->entryTitles(0).size(), 3);
  server.script("GET", "/finances", Fault::delay(300ms), 1);
  Preferences::setInt("outlet_id", devserver::demo::kBranchOutletId);
  // The switch empties the book and shows the spinner straight away, which is checked before the
  // event loop runs and before the delayed answer comes.
  screen->refreshAfterOutletSwitch();
  EXPECT_TRUE(screen->showsSpinner());
  EXPECT_TRUE(screen->entryTitles(0).isEmpty());
  EXPECT_EQ(screen->incomeText(), "Rp 0");
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->isLoading(); }));
  // The branch outlet's demo book has one expense entry and 200.000 of income.
  EXPECT_EQ(screen->entryTitles(0), QStringList{"Operasional"});
  EXPECT_EQ(screen->incomeText(), "Rp 200.000");

  // The new outlet's book failing: its error in place, not an empty book.
  server.script("GET", "/finances", Fault::reply(503, Json{{"message", "Tidak tersedia"}}), 1);
  Preferences::setInt("outlet_id", devserver::demo::kMainOutletId);
  screen->refreshAfterOutletSwitch();
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->isLoading(); }));
  // Unlike a failed refreshData, a failed load after a switch shows its error in place, and the
  // lists and totals stay empty.
  EXPECT_EQ(screen->errorShown(), "Gagal memuat data: HTTP 503: Tidak tersedia");
  EXPECT_TRUE(screen->entryTitles(0).isEmpty());
  EXPECT_EQ(screen->expenseText(), "Rp 0");
}

TEST_F(FinanceScreenTest, OverlappingReloadsEndOnTheLatestAnswers) {
  FinanceScreen* screen = openScreen();
  // The first reload's lists are slow; a second reload after an outlet
  // change overtakes it and the first one's late answers are dropped.
  server.script("GET", "/finances", Fault::delay(400ms), 1);
  screen->refreshData();
  Preferences::setInt("outlet_id", devserver::demo::kBranchOutletId);
  // The second reload starts while the first one's delayed list answers are still pending, so both
  // are in flight at once.
  screen->refreshData();
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->isLoading(); }));
  EXPECT_EQ(screen->entryTitles(0), QStringList{"Operasional"});
  // Once every pending answer has arrived, the branch book is still the one shown, so the
  // overtaken reload's answers changed nothing.
  ASSERT_TRUE(kaveron::test::drainAnswers(server));  // the overtaken reload has answered by now
  EXPECT_EQ(screen->entryTitles(0), QStringList{"Operasional"});
  EXPECT_EQ(screen->incomeText(), "Rp 200.000");
}

// ---- the add-entry sheet ----

TEST_F(FinanceScreenTest, TheSheetFollowsTheSelectedTab) {
  FinanceScreen* screen = openScreen();
  // openSheet selects the tab, clicks the add button and waits for the sheet's categories to load;
  // tab 1 makes an income sheet.
  AddTransactionSheet* sheet = openSheet(screen, 1);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->controller()->type(), "income");
  EXPECT_EQ(sheet->findChild<QLabel*>("sheetTitle")->text(), "Tambah Kas Masuk");
  // Four income categories are listed, none is preselected (index −1), so the placeholder is
  // shown.
  EXPECT_EQ(sheet->categoryBox()->count(), 4);
  EXPECT_EQ(sheet->categoryBox()->currentIndex(), -1);
  EXPECT_EQ(sheet->categoryBox()->placeholderText(), "Pilih kategori");
  // The category request carries the sheet's type and the outlet id stored in preferences.
  EXPECT_EQ(queryOfLast("GET", "/finance-categories"), "type=income&outlet_id=1");
}

// The field keeps every key as typed or pasted: dropping a mark would turn
// "1.000" into another amount. The check on submit reads it as written.
TEST_F(FinanceScreenTest, AmountFieldKeepsWhatIsTypedAndReadsItAsWritten) {
  FinanceScreen* screen = openScreen();
  AddTransactionSheet* sheet = openSheet(screen, 0);
  ASSERT_TRUE(sheet);
  choose(sheet, "Sewa");
  sheet->descriptionField()->setPlainText("Sewa ruko");
  // typed rows go through keyClicks like a keyboard, while pasted rows go through insert like a
  // paste.
  struct Case {
    const char* typed;
    bool pasted;
    const char* error;
  } cases[] = {
      {"1.00", false, "Jumlah tidak valid"},
      {"7.125", false, ""},
      {"25.5abc", true, "Jumlah tidak valid"},
      {"Rp 1.000", true, ""},
  };
  QLineEdit* amount = sheet->amountField();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    amount->clear();
    amount->setFocus();
    if (c.pasted) amount->insert(c.typed);
    else QTest::keyClicks(amount, c.typed);
    // The field shows exactly the keys typed or pasted; nothing is filtered out or reformatted.
    EXPECT_EQ(amount->text(), c.typed);
    // validate is static; value_or turns "no amount error" into an empty string, so "" in the
    // table means the amount is accepted.
    EXPECT_EQ(AddTransactionController::validate(amount->text(), "Sewa ruko").amount.value_or(QString()), c.error);
  }
  // validate only checks, so no entry is posted.
  EXPECT_EQ(server.count("POST", "/finances"), 0);
}

TEST_F(FinanceScreenTest, ChecksRunOnSubmitInOrder) {
  FinanceScreen* screen = openScreen();
  AddTransactionSheet* sheet = openSheet(screen, 0);
  ASSERT_TRUE(sheet);

  // No category: the floating warning and nothing else, even with an empty amount.
  sheet->submit();
  EXPECT_TRUE(snackSeen("Pilih kategori terlebih dahulu"));
  EXPECT_EQ(sheet->amountError(), "");
  EXPECT_EQ(server.count("POST", "/finances"), 0);

  choose(sheet, "Sewa");
  struct Case {
    const char* amount;
    const char* description;
    const char* amountError;
    const char* descriptionError;
  } cases[] = {
      {"", "", "Masukkan jumlah", "Masukkan deskripsi"},   {"12,5", "", "", "Masukkan deskripsi"},
      {"0", "Sewa ruko", "Jumlah harus lebih dari 0", ""}, {"0,00", "   ", "Jumlah harus lebih dari 0", ""},
      {"1.00", "Sewa ruko", "Jumlah tidak valid", ""},
  };
  // Each row sets both fields and submits again, so the previous row's errors are replaced; the
  // first row shows that both field errors can appear together.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    sheet->amountField()->setText(c.amount);
    sheet->descriptionField()->setPlainText(c.description);
    sheet->submit();
    EXPECT_EQ(sheet->amountError(), c.amountError);
    EXPECT_EQ(sheet->descriptionError(), c.descriptionError);
  }
  // None of the rows got past the checks, so nothing was posted.
  EXPECT_EQ(server.count("POST", "/finances"), 0);
}

// More digits than an amount is held with exactly: refused as typed, with
// the reason under the field, and nothing reaches the cash book; 15 digits
// are stored as they were typed.
TEST_F(FinanceScreenTest, AnAmountBeyondFifteenDigitsIsRefusedAsTyped) {
  FinanceScreen* screen = openScreen();
  AddTransactionSheet* sheet = openSheet(screen, 0);
  ASSERT_TRUE(sheet);
  // The handle tells later whether the sheet's route has closed, without the test relying on the
  // sheet pointer.
  const RouteHandle route = RouteHandle::of(sheet);
  const int before = entryCount();
  choose(sheet, "Sewa");
  sheet->descriptionField()->setPlainText("Sewa ruko");
  // All three have more than 15 digits: 20 nines, 16 nines, and 15 + 2 = 17 digits across the
  // decimal mark.
  const QString tooLong[] = {QString(20, u'9'), QString(16, u'9'), QStringLiteral("999999999999999.99")};
  for (const QString& typed : tooLong) {
    SCOPED_TRACE(typed.toStdString());
    sheet->amountField()->clear();
    QTest::keyClicks(sheet->amountField(), typed);
    EXPECT_EQ(sheet->amountField()->text(), typed);
    sheet->submit();
    // The refusal comes from the amount check itself: the field keeps the text, and the sheet
    // stays open.
    EXPECT_EQ(sheet->amountError(), QString::fromUtf8(MoneyInput::kTooLong));
    EXPECT_EQ(sheet->amountField()->text(), typed);
    EXPECT_FALSE(route.isGone());
  }
  EXPECT_EQ(server.count("POST", "/finances"), 0);
  EXPECT_EQ(entryCount(), before);

  sheet->amountField()->clear();
  // Exactly 15 nines pass, and a successful save closes the sheet's route.
  QTest::keyClicks(sheet->amountField(), QString(15, u'9'));
  sheet->submit();
  ASSERT_TRUE(waitFor([&] { return route.isGone(); }));
  EXPECT_EQ(entryCount(), before + 1);
  const Json body = server.requestsTo("POST", "/finances").back().json();
  // The posted amount is a JSON number whose dump keeps all fifteen nines.
  EXPECT_EQ(body["amount"].dump(), "999999999999999.0");
}

TEST_F(FinanceScreenTest, NewCategoriesJoinInOrderAndAreChosen) {
  FinanceScreen* screen = openScreen();
  AddTransactionSheet* sheet = openSheet(screen, 0);
  ASSERT_TRUE(sheet);
  // The toggle shows the new-category field and turns its own label into the cancel text.
  sheet->categoryFormToggle()->click();
  ASSERT_TRUE(sheet->newCategoryField()->isVisibleTo(sheet));
  EXPECT_EQ(sheet->categoryFormToggle()->text(), "Batal");

  // A name of spaces only is refused in the sheet, and no request is sent.
  sheet->newCategoryField()->setText("   ");
  kaveron::test::runTask(sheet->saveNewCategory());
  EXPECT_EQ(sheet->categoryErrorText(), "Nama kategori wajib diisi");
  EXPECT_EQ(server.count("POST", "/finance-categories"), 0);

  // Compared in lower case: "kebersihan" sorts among the capitalised names.
  sheet->newCategoryField()->setText(" kebersihan ");
  kaveron::test::runTask(sheet->saveNewCategory());
  QStringList names;
  for (int i = 0; i < sheet->categoryBox()->count(); ++i) names << sheet->categoryBox()->itemText(i);
  EXPECT_EQ(names, (QStringList{"Gaji Karyawan", "kebersihan", "Maintenance", "Operasional", "Peralatan", "Sewa",
                                "Transportasi", "Utilitas (Listrik, Air)"}));
  // The new category is selected both in the combo box and in the controller, and the form is
  // closed and cleared.
  EXPECT_EQ(sheet->categoryBox()->currentText(), "kebersihan");
  EXPECT_EQ(sheet->controller()->selectedCategory()->name, "kebersihan");
  EXPECT_FALSE(sheet->newCategoryField()->isVisibleTo(sheet));
  EXPECT_EQ(sheet->newCategoryField()->text(), "");
  EXPECT_TRUE(snackSeen("Kategori berhasil ditambahkan"));

  // A refusal stays under the field with the name kept; a long one is cut.
  sheet->categoryFormToggle()->click();
  // The server refuses "sewa" with 422; the message is shown under the field with its HTTP prefix,
  // and the typed name is kept.
  sheet->newCategoryField()->setText("sewa");
  kaveron::test::runTask(sheet->saveNewCategory());
  EXPECT_EQ(sheet->categoryErrorText(), "HTTP 422: Kategori dengan nama ini sudah ada.");
  EXPECT_EQ(sheet->newCategoryField()->text(), "sewa");
  const std::string longMessage(200, 'x');
  server.script("POST", "/finance-categories", Fault::reply(422, Json{{"message", longMessage}}), 1);
  kaveron::test::runTask(sheet->saveNewCategory());
  // "HTTP 422: " plus 200 characters is 210 characters; it is cut to the first 120, and "..." is
  // added.
  EXPECT_EQ(sheet->categoryErrorText(), ("HTTP 422: " + QString::fromStdString(longMessage)).left(120) + "...");
}

// A failed category list shows a snack bar and the placeholder, but the new-category toggle stays
// enabled.
TEST_F(FinanceScreenTest, ACategoryListFailureStillLetsACategoryBeMade) {
  FinanceScreen* screen = openScreen();
  server.script("GET", "/finance-categories", Fault::reply(500, Json{{"message", "Server sibuk"}}), 1);
  AddTransactionSheet* sheet = openSheet(screen, 1);
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(snackSeen("Gagal memuat kategori: HTTP 500: Server sibuk"));
  EXPECT_TRUE(sheet->categoryPlaceholder()->isVisibleTo(sheet));
  EXPECT_TRUE(sheet->categoryFormToggle()->isEnabled());
}

TEST_F(FinanceScreenTest, AFailedSaveKeepsTheSheetAndARetrySavesOnce) {
  FinanceScreen* screen = openScreen();
  AddTransactionSheet* sheet = openSheet(screen, 0);
  ASSERT_TRUE(sheet);
  const RouteHandle route = RouteHandle::of(sheet);
  const int before = entryCount();
  choose(sheet, "Peralatan");
  QTest::keyClicks(sheet->amountField(), "125.000,50");
  sheet->descriptionField()->setPlainText("Beli blender");

  // Only the first POST fails; the retry reaches the server normally.
  server.script("POST", "/finances", Fault::reply(500, Json{{"message", "Server sibuk"}}), 1);
  sheet->submit();
  // Waiting for both the request count and the end of saving avoids checking the sheet while the
  // failure is still being handled.
  ASSERT_TRUE(waitFor([&] { return server.count("POST", "/finances") == 1 && !sheet->controller()->isSaving(); }));
  EXPECT_FALSE(route.isGone());
  // The failed save keeps the sheet open with its error and every typed value.
  EXPECT_EQ(sheet->saveErrorText(), "Gagal menyimpan: HTTP 500: Server sibuk");
  EXPECT_EQ(sheet->amountField()->text(), "125.000,50");
  EXPECT_EQ(sheet->descriptionField()->toPlainText(), "Beli blender");
  EXPECT_EQ(entryCount(), before);

  sheet->submitButton()->click();
  ASSERT_TRUE(waitFor([&] { return route.isGone(); }));
  EXPECT_EQ(entryCount(), before + 1);
  const auto posts = server.requestsTo("POST", "/finances");
  ASSERT_EQ(posts.size(), 2u);
  // The retry sends the same non-empty Idempotency-Key as the failed attempt, and the store gains
  // one entry across both attempts.
  EXPECT_FALSE(posts[0].header("Idempotency-Key").empty());
  EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
  const Json body = posts[1].json();
  EXPECT_EQ(body["type"], "expense");
  // "125.000,50" is read with dots grouping thousands and a comma before the decimals, giving
  // 125000.5.
  EXPECT_DOUBLE_EQ(body["amount"].get<double>(), 125000.5);
  EXPECT_EQ(body["description"], "Beli blender");
  // The entry is dated with the current time, formatted by toApiDate.
  EXPECT_EQ(body["transaction_date"], toApiDate(QDateTime::currentDateTime()).toStdString());
  EXPECT_TRUE(snackSeen("Kas keluar berhasil ditambahkan"));
  ASSERT_TRUE(waitFor([&] { return screen->entryTitles(0).contains("Peralatan"); }));
  // The new entry is dated today, so it sorts to the top of the expense list.
  EXPECT_EQ(screen->entryTitles(0).first(), "Peralatan");  // today's entry is the newest
}

// Category errors lose an "Exception: " prefix and surrounding spaces, a blank result falls back
// to a fixed text, and text over 120 characters is cut to 120 plus "...".
TEST(AddTransactionRulesTest, CategoryErrorsAndIcons) {
  struct Case {
    QString text;
    QString shown;
  } cases[] = {
      {"Exception: Nama sudah dipakai ", "Nama sudah dipakai"},
      {"   ", "Gagal menambahkan kategori"},
      {"Exception: ", "Gagal menambahkan kategori"},
      {QString(120, 'a'), QString(120, 'a')},
      {QString(121, 'a'), QString(120, 'a') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(AddTransactionController::normalizeCategoryError(c.text), c.shown);
  }
  // Icon lookup is case-sensitive: "Sewa" gets "home", while "sewa" gets "more_horiz".
  EXPECT_EQ(AddTransactionController::categoryIcon("Sewa"), "home");
  EXPECT_EQ(AddTransactionController::categoryIcon("sewa"), "more_horiz");
  EXPECT_EQ(AddTransactionController::categoryIcon("Utilitas (Listrik, Air)"), "bolt");
  EXPECT_EQ(AddTransactionController::categoryIcon("Bonus"), "card_giftcard");
  // Every name listed, including ones with no special icon such as "Lain", must map to an icon
  // that AppIcons has.
  for (const char* name : {"Operasional", "Gaji Karyawan", "Sewa", "Utilitas (Listrik, Air)", "Peralatan",
                           "Transportasi", "Maintenance", "Penjualan", "Modal", "Investasi", "Bonus", "Lain"}) {
    EXPECT_TRUE(AppIcons::exists(AddTransactionController::categoryIcon(name))) << name;
  }
}

// Windows narrower than 1080 use their full width; from 1080 to 1499 the cap is 1020, at 1500 it
// is 1140, and at 1850 it is 1220.
TEST(FinanceScreenLayoutTest, ContentWidthCap) {
  struct Case {
    int window, cap;
  } cases[] = {{400, 400}, {1079, 1079}, {1080, 1020}, {1499, 1020}, {1500, 1140}, {1850, 1220}};
  for (const Case& c : cases) EXPECT_EQ(FinanceScreen::contentMaxWidth(c.window), c.cap) << c.window;
}

}  // namespace
