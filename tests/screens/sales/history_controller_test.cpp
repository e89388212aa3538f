#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "models/json_reader.h"
#include "sale_fixtures.h"
#include "screens/sales/history_controller.h"
#include "screens/sales/sale_labels.h"
#include "support/qt_printers.h"
#include "support/stand_in_fixture.h"
#include "support/answer_fence.h"

using namespace std::chrono_literals;
using devserver::Fault;
using sale_fixtures::saleJson;

namespace {

std::string queryValue(const devserver::RecordedRequest& r, const std::string& key) {
  for (const auto& [k, v] : r.query)
    if (k == key) return v;
  return "<none>";
}

class HistoryControllerTest : public StandInFixture {
 protected:
  void SetUp() override {
    // The zone is set before the base SetUp, so the "+07:00" and "Z" times in the cases below fall
    // on the Jakarta days the expectations assume.
    sale_fixtures::useJakartaTime();
    StandInFixture::SetUp();
  }

  // A state whose "now" is 10 March 2026, 14:00 local.
  std::unique_ptr<HistoryController> makeState() {
    // The clock is injected, and presets() is computed from now(), so the expected dates below
    // hold whatever the real date is.
    auto state = std::make_unique<HistoryController>([] { return QDateTime(QDate(2026, 3, 10), QTime(14, 0)); });
    return state;
  }

  static bool settle(const HistoryController& state) {
    // Polls through the event loop for up to 5000 ms and returns false on timeout, so
    // ASSERT_TRUE(settle(...)) stops a hung test.
    return QTest::qWaitFor([&] { return !state.isLoading(); }, 5000);
  }
};

TEST_F(HistoryControllerTest, EveryPresetAsksTheServerForItsDays) {
  auto state = makeState();
  // The first load is finished here, so each setFilter below accounts for exactly one recorded
  // request once clearRecorded has run.
  state->reload();
  ASSERT_TRUE(settle(*state));
  struct Expected {
    const char* label;
    const char* start;
    const char* end;
  };
  // Worked days for now = 10 March: "7 Hari Terakhir" starts six days back, on 4 March, and "30
  // Hari Terakhir" starts 29 days back, on 9 February (2026 is not a leap year). The query carries
  // only the date part of each bound.
  const Expected expected[] = {
      {"Hari Ini", "2026-03-10", "2026-03-10"},        {"Kemarin", "2026-03-09", "2026-03-09"},
      {"7 Hari Terakhir", "2026-03-04", "2026-03-10"}, {"30 Hari Terakhir", "2026-02-09", "2026-03-10"},
      {"Semua", "2000-01-01", "2026-03-10"},
  };
  const auto presets = HistoryController::presets(state->now());
  ASSERT_EQ(presets.size(), 5);
  for (int i = 0; i < presets.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(presets[i].label, expected[i].label);
    // Presets cover whole days: the start is midnight and the end is the day's last second,
    // matching what filterByRange keeps.
    EXPECT_EQ(presets[i].start.time(), QTime(0, 0, 0));
    EXPECT_EQ(presets[i].end.time(), QTime(23, 59, 59));
    // Only the request caused by this setFilter is counted.
    server.clearRecorded();
    state->setFilter(presets[i].label, presets[i].start, presets[i].end);
    ASSERT_TRUE(settle(*state));
    const auto asked = server.requestsTo("GET", "/sales");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(queryValue(asked[0], "start_date"), expected[i].start);
    EXPECT_EQ(queryValue(asked[0], "end_date"), expected[i].end);
    // The page size of 100 is the cap that AnAnswerCappedByTheServerSaysHowManyExist relies on.
    EXPECT_EQ(queryValue(asked[0], "per_page"), "100");
    EXPECT_EQ(state->filterLabel(), expected[i].label);
  }
  // The same preset again still reloads.
  server.clearRecorded();
  state->setFilter(presets[4].label, presets[4].start, presets[4].end);
  ASSERT_TRUE(settle(*state));
  // Choosing the filter that is already active is not skipped: it sends another GET.
  EXPECT_EQ(server.count("GET", "/sales"), 1);

  // A custom range is labelled with short dates joined by " - ", and it is widened to the same
  // whole-day bounds as a preset.
  const auto custom = HistoryController::customRange(QDate(2026, 3, 3), QDate(2026, 3, 9));
  EXPECT_EQ(custom.label, "3 Mar - 9 Mar");
  EXPECT_EQ(custom.start, QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
  EXPECT_EQ(custom.end, QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)));
}

// Bounds compare as instants in Jakarta time. 16:59:59.999Z is 23:59:59.999 on 10 March, so it is
// kept; 17:00Z is 00:00 on 11 March, so it is dropped; 2026-03-03T16:59:59Z is 23:59:59 on 3
// March, before the start. A sale with no date, or a date that cannot be read, is never dropped.
TEST_F(HistoryControllerTest, RangeFilterKeepsTheLastSecondOfTheLastDayAndUndatedSales) {
  const QDateTime start(QDate(2026, 3, 4), QTime(0, 0));
  const QDateTime end(QDate(2026, 3, 10), QTime(23, 59, 59));
  struct Case {
    std::optional<std::string> at;
    bool kept;
  };
  const Case cases[] = {
      {"2026-03-10T23:59:59.500000+07:00", true},  // after endDate_, yet on the last day
      {"2026-03-10T16:59:59.999Z", true},          // the same day written in UTC
      {"2026-03-10T17:00:00Z", false},             // 00:00 of the next Jakarta day
      {"2026-03-04 00:00:00", true},               // the first instant, zoneless
      {"2026-03-03T16:59:59Z", false},             // 23:59:59 the day before
      {std::nullopt, true},                        // no date: always shown
      {"kemarin sore", true},                      // unreadable: no date
  };
  QList<SaleResponse> sales;
  // Each sale's id is its case index plus one, so the expected ids also show that kept sales keep
  // their input order.
  for (int i = 0; i < int(std::size(cases)); ++i)
    sales << sale_fixtures::sale(i + 1, "completed", "cash", 1000, cases[i].at);
  const QList<SaleResponse> kept = HistoryController::filterByRange(sales, start, end);
  QList<qint64> keptIds;
  for (const auto& s : kept) keptIds << s.id;
  QList<qint64> expected;
  for (int i = 0; i < int(std::size(cases)); ++i)
    if (cases[i].kept) expected << i + 1;
  EXPECT_EQ(keptIds, expected);
  // Kept ids are 1, 2, 4, 6, 7, so kept[3] is sale 6, whose date is null.
  EXPECT_EQ(HistoryLabels::formatDate(kept[3].createdAt), "-");
}

// The error text is chosen in this order: a string "message" in the body; a non-string message
// serialised as compact JSON; the client's text when there is no reply; the fixed "Gagal memuat
// riwayat" when the body is not JSON. A 200 whose record cannot be read gets its own fixed text.
TEST_F(HistoryControllerTest, FailureTextsComeFromTheBodyThenTheClientThenTheFixedText) {
  struct Case {
    const char* name;
    Fault fault;
    const char* text;
  };
  const Case cases[] = {
      {"body message", Fault::reply(500, Json{{"message", "Server sibuk"}}), "Server sibuk"},
      {"message not a text", Fault::reply(422, Json{{"message", Json{{"start_date", "salah"}}}}),
       R"({"start_date":"salah"})"},
      {"no message: the client's text", Fault::drop(), nullptr},
      {"neither: the fixed text", Fault::raw(502, "<html>bad gateway</html>", "text/html"), "Gagal memuat riwayat"},
      {"an unreadable record", Fault::reply(200, Json{{"data", Json::array({Json{{"id", "satu"}}})}}),
       "Gagal memuat riwayat transaksi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Faults from the previous case are cleared, and each case builds a fresh controller, so no
    // earlier error carries over.
    server.clearFaults();
    server.script("GET", "/sales", c.fault);
    auto state = makeState();
    state->reload();
    ASSERT_TRUE(settle(*state));
    ASSERT_TRUE(state->error());
    if (c.text) {
      EXPECT_EQ(*state->error(), c.text);
    } else {
      // The HTTP client's own text for a failed status, never the fixed one.
      EXPECT_FALSE(state->error()->isEmpty());
      EXPECT_NE(*state->error(), "Gagal memuat riwayat");
    }
  }
}

TEST_F(HistoryControllerTest, OverlappingReloadsEndOnTheLatestRange) {
  sale_fixtures::replaceSales(server, std::vector<Json>{saleJson(1, "completed", "cash", 1000, "2026-03-10T02:00:00Z"),
                                                        saleJson(2, "completed", "cash", 2000, "2026-03-09T02:00:00Z")});
  auto state = makeState();
  state->reload();
  ASSERT_TRUE(settle(*state));
  // In the fixture data, sale 1 (02:00Z on 10 March, 09:00 WIB) belongs to "Hari Ini" and sale 2
  // (02:00Z on 9 March) belongs to "Kemarin".
  const auto presets = HistoryController::presets(state->now());
  // The first answer ("Hari Ini") arrives after the second ("Kemarin").
  server.script("GET", "/sales", Fault::delay(600ms), 1);
  state->setFilter(presets[0].label, presets[0].start, presets[0].end);
  // The slow answer is the first filter's: it must have reached the server.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", "/sales") == 2; }, 3000));
  state->setFilter(presets[1].label, presets[1].start, presets[1].end);
  ASSERT_TRUE(settle(*state));
  // Only sale 2 lies on 9 March, so the later filter's answer alone decides the list.
  ASSERT_EQ(state->filteredSales().size(), 1);
  EXPECT_EQ(state->filteredSales()[0].id, 2);
  // Let the slow answer land: it must not replace the list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", "/sales") == 3; }, 3000));
  // After every pending answer is delivered, the list and the label must still be those of the
  // later filter.
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  EXPECT_FALSE(state->isLoading());
  ASSERT_EQ(state->filteredSales().size(), 1);
  EXPECT_EQ(state->filteredSales()[0].id, 2);
  EXPECT_EQ(state->filterLabel(), "Kemarin");
}

TEST_F(HistoryControllerTest, AnAnswerCappedByTheServerSaysHowManyExist) {
  std::vector<Json> sales;
  for (int i = 0; i < 130; ++i) {
    char at[40];
    // Sale i is created at 08:00 plus i minutes: i = 129 gives 10:09, so sale 130 is the newest.
    std::snprintf(at, sizeof at, "2026-03-10T%02d:%02d:00+07:00", 8 + i / 60, i % 60);
    sales.push_back(saleJson(i + 1, "completed", "cash", 1000, std::string(at)));
  }
  sale_fixtures::replaceSales(server, sales);
  auto state = makeState();
  state->reload();
  ASSERT_TRUE(settle(*state));
  EXPECT_EQ(state->allSales().size(), 100);
  // The server returns at most 100 rows and the controller reports the 130 that exist.
  EXPECT_EQ(state->cappedTotal(), 130);
  // Newest first: the last sale of the day leads.
  EXPECT_EQ(state->allSales().front().id, 130);

  sale_fixtures::replaceSales(server, std::vector<Json>(sales.begin(), sales.begin() + 100));
  state->reload();
  ASSERT_TRUE(settle(*state));
  EXPECT_EQ(state->allSales().size(), 100);
  // When exactly 100 exist, the page is full but nothing was cut off, so no cap is reported.
  EXPECT_FALSE(state->cappedTotal());
}

TEST_F(HistoryControllerTest, GridColumnsAndContentWidths) {
  const struct {
    int available, window, columns;
  } cases[] = {{1180, 1400, 3}, {1179, 1400, 2}, {760, 800, 2}, {759, 800, 2}, {599, 599, 1}, {400, 400, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(HistoryController::gridColumns(c.available, c.window), c.columns) << c.available;
  EXPECT_EQ(HistoryController::contentMaxWidth(1850), 1380);
  EXPECT_EQ(HistoryController::contentMaxWidth(1500), 1260);
  // From 1080 up the cap can exceed the width it is given (1140 for 1080); below 1080 the width
  // itself is returned.
  EXPECT_EQ(HistoryController::contentMaxWidth(1080), 1140);
  EXPECT_EQ(HistoryController::contentMaxWidth(1079), 1079);
}

}  // namespace
