#include <gtest/gtest.h>

#include "finance_store.h"
#include "services/finance/finance_service.h"
#include "services/http/http_error.h"
#include "services/session/preferences.h"
#include "support/qt_printers.h"
#include "support/log_categories_on.h"
#include "support/run_task.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;
using kaveron::test::runTask;

namespace {

using FinanceServiceTest = StandInFixture;

// Copies the recorded pairs into a vector, so the comparison also checks their order.
std::vector<std::pair<std::string, std::string>> queryOf(const devserver::RecordedRequest& r) {
  return {r.query.begin(), r.query.end()};
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The outlet is sent only when stored and above zero, so absent and zero give the same queries. It
// comes after type for the categories read but before type for the entries read. Without it, the
// summary read carries no query at all.
TEST_F(FinanceServiceTest, ReadingRequestsSendTheOutletOnlyAboveZero) {
  const kaveron::test::LogCategoriesOn logging{"kaveron.finance"};
  struct Case {
    const char* name;
    std::optional<int> outlet;
    Pairs entries, summary, categories;
  } cases[] = {
      {"absent", std::nullopt, {{"page", "1"}, {"per_page", "100"}, {"type", "expense"}}, {}, {{"type", "income"}}},
      {"zero", 0, {{"page", "1"}, {"per_page", "100"}, {"type", "expense"}}, {}, {{"type", "income"}}},
      {"five",
       5,
       {{"page", "1"}, {"per_page", "100"}, {"outlet_id", "5"}, {"type", "expense"}},
       {{"outlet_id", "5"}},
       {{"type", "income"}, {"outlet_id", "5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is cleared each pass, so each .at(0) below is this pass's request.
    server.clearRecorded();
    if (c.outlet) Preferences::setInt("outlet_id", *c.outlet);
    else Preferences::remove("outlet_id");
    runTask(FinanceService().getTransactionsByType("expense"));
    runTask(FinanceService().getSummary());
    runTask(FinanceService().getCategories("income"));
    FinanceTransaction entry;
    entry.amount = 1000;
    entry.description = "x";
    entry.financeCategoryId = 1;
    entry.date = QDateTime::currentDateTime();
    runTask(FinanceService().addTransaction(entry));
    // Name and type are padded with spaces, and the body check below expects both trimmed: "
    // Parkir zero " goes out as "Parkir zero".
    runTask(FinanceService().createCategory(QString(" Parkir %1 ").arg(c.name), " expense "));

    EXPECT_EQ(queryOf(server.requestsTo("GET", "/finances").at(0)), c.entries);
    const auto summary = server.requestsTo("GET", "/finances/summary").at(0);
    EXPECT_EQ(queryOf(summary), c.summary);
    // An empty pair list alone does not show that no query string went out, so rawQuery is checked
    // too.
    EXPECT_EQ(summary.rawQuery.empty(), c.summary.empty());
    EXPECT_EQ(queryOf(server.requestsTo("GET", "/finance-categories").at(0)), c.categories);
    // Both writes, whether an outlet is stored or not, leave it out of the query and the body.
    for (const char* path : {"/finances", "/finance-categories"}) {
      const auto write = server.requestsTo("POST", path).at(0);
      EXPECT_TRUE(write.rawQuery.empty()) << path;
      EXPECT_FALSE(write.json().contains("outlet_id")) << path;
    }
    EXPECT_EQ(server.requestsTo("POST", "/finance-categories").at(0).json(),
              (Json{{"name", "Parkir " + std::string(c.name)}, {"type", "expense"}}));
  }
  // Only the "five" pass logs outlet_id, with its params in query order. The entries read logs
  // under getTransactions, and a summary without an outlet logs empty params.
  const QString lines = log().join("\n");
  EXPECT_TRUE(
      lines.contains("[FinanceService] getTransactions params: {page: 1, per_page: 100, outlet_id: 5, type: expense}"));
  EXPECT_TRUE(lines.contains("[FinanceService] getSummary params: {}"));
  EXPECT_TRUE(lines.contains("[FinanceService] getCategories params: {type: income, outlet_id: 5}"));
}

TEST_F(FinanceServiceTest, EntriesAndTotalsOfTheOutlet) {
  const auto expenses = runTask(FinanceService().getTransactions("expense"));
  ASSERT_EQ(expenses.size(), 3);
  EXPECT_EQ(expenses[0].category, "Operasional");
  EXPECT_EQ(expenses[0].date.date(), QDate(2026, 12, 14));
  const FinanceSummary summary = runTask(FinanceService().getSummary());
  EXPECT_DOUBLE_EQ(summary.totalIncome, 1350000);
  EXPECT_DOUBLE_EQ(summary.totalExpense, 3500000);

  FinanceTransaction entry;
  entry.type = "income";
  entry.amount = 125000.5;
  entry.description = "Jual kardus bekas";
  entry.date = QDateTime::currentDateTime();
  entry.financeCategoryId = runTask(FinanceService().getCategories("income")).at(0).id;
  const FinanceTransaction stored = runTask(FinanceService().addTransaction(entry, "key-1"));
  EXPECT_TRUE(stored.id);
  EXPECT_EQ(stored.description, "Jual kardus bekas");
  // The same key again is the same entry, not a second one.
  const int count = server.state().write([&](devserver::StoreData& d) { return devserver::financeEntryCount(d, slug); });
  EXPECT_EQ(runTask(FinanceService().addTransaction(entry, "key-1")).id, stored.id);
  EXPECT_EQ(server.state().write([&](devserver::StoreData& d) { return devserver::financeEntryCount(d, slug); }), count);
  EXPECT_DOUBLE_EQ(runTask(FinanceService().getSummary()).totalIncome, 1475000.5);
}

// Scripts one reply per call. Entries are read only from data: missing or null data and a bare
// top-level list read as empty. Data that is an object, an element that is not an object, or an
// amount given as text raise JsonReadError.
TEST_F(FinanceServiceTest, ListAndSummaryReplies) {
  struct ListCase {
    const char* name;
    Json body;
    int size;  // -1: fails
  } lists[] = {
      {"data null", Json{{"data", nullptr}}, 0},
      {"no data", Json{{"success", true}}, 0},
      {"bare list", Json::array({Json{{"amount", 1}}}), 0},
      {"data object", Json{{"data", {{"data", Json::array()}, {"total", 0}}}}, -1},
      {"element not an object", Json{{"data", Json::array({1})}}, -1},
      {"amount as text", Json{{"data", Json::array({Json{{"amount", 1}}, Json{{"amount", "5"}}})}}, -1},
      {"two entries", Json{{"data", Json::array({Json{{"amount", 1}}, Json{{"amount", 2.5}}})}}, 2},
  };
  for (const auto& c : lists) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/finances", Fault::reply(200, c.body), 1);
    server.script("GET", "/finance-categories", Fault::reply(200, c.body), 1);
    // A size of -1 marks bodies that neither call can read.
    if (c.size < 0) {
      EXPECT_THROW(runTask(FinanceService().getTransactions("expense")), JsonReadError);
      EXPECT_THROW(runTask(FinanceService().getCategories("expense")), JsonReadError);
    } else {
      EXPECT_EQ(runTask(FinanceService().getTransactions("expense")).size(), c.size);
      // Categories need an id, so only the empty answers read.
      if (c.size == 0) {
        EXPECT_TRUE(runTask(FinanceService().getCategories("expense")).isEmpty());
      } else {
        // The two entries carry only amount, so read as categories they lack the id.
        EXPECT_THROW(runTask(FinanceService().getCategories("expense")), JsonReadError);
      }
    }
  }
  server.clearFaults();
  server.script("GET", "/finance-categories",
                Fault::reply(200, Json{{"data", Json::array({{{"id", "9"}, {"name", "Parkir"}}})}}), 1);
  // The category id "9" given as text is accepted, unlike the text amount above.
  EXPECT_EQ(runTask(FinanceService().getCategories("expense")).at(0), (FinanceCategory{9, "Parkir"}));

  struct SummaryCase {
    const char* name;
    Json body;
    std::optional<std::pair<double, double>> totals;  // none: fails
  } summaries[] = {
      {"only income", Json{{"data", {{"total_income", 500000}}}}, std::pair{500000.0, 0.0}},
      {"null totals", Json{{"data", {{"total_income", nullptr}, {"total_expense", 2.5}}}}, std::pair{0.0, 2.5}},
      {"no data", Json{{"success", true}}, std::pair{0.0, 0.0}},
      {"total as text", Json{{"data", {{"total_income", "500000"}}}}, std::nullopt},
      {"body is a list", Json::array(), std::nullopt},
  };
  // Missing and null totals read as 0. A total given as text, or a body that is a list, raises
  // JsonReadError.
  for (const auto& c : summaries) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/finances/summary", Fault::reply(200, c.body), 1);
    if (!c.totals) {
      EXPECT_THROW(runTask(FinanceService().getSummary()), JsonReadError);
      continue;
    }
    const FinanceSummary s = runTask(FinanceService().getSummary());
    EXPECT_DOUBLE_EQ(s.totalIncome, c.totals->first);
    EXPECT_DOUBLE_EQ(s.totalExpense, c.totals->second);
  }
  // An empty answer is no summary of zero: it is not the server's answer.
  server.script("GET", "/finances/summary", Fault::raw(200, "", "application/json"), 1);
  EXPECT_THROW(runTask(FinanceService().getSummary()), HttpError);
}

TEST_F(FinanceServiceTest, WriteFailures) {
  FinanceTransaction entry;
  entry.amount = 1000;
  entry.description = "x";
  entry.financeCategoryId = 1;
  server.script("POST", "/finances", Fault::reply(201, Json{{"success", true}}), 1);
  try {
    runTask(FinanceService().addTransaction(entry));
    ADD_FAILURE() << "accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.message(), "Invalid finance transaction response: data is null");
    EXPECT_EQ(e.path(), "/finances");
  }
  server.script("POST", "/finance-categories", Fault::reply(201, Json{{"data", nullptr}}), 1);
  try {
    runTask(FinanceService().createCategory("Parkir", "expense"));
    ADD_FAILURE() << "accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.message(), "Invalid finance category response: data is null");
  }
  try {
    runTask(FinanceService().createCategory(" sewa ", "expense"));
    ADD_FAILURE() << "a duplicate name was accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 422);
    EXPECT_EQ(e.serverMessage(), "Kategori dengan nama ini sudah ada.");
  }
  server.script("POST", "/finances", Fault::reply(500, Json{{"message", "Server sibuk"}}), 1);
  EXPECT_THROW(runTask(FinanceService().addTransaction(entry)), HttpError);
}

}  // namespace
