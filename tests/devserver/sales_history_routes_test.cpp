/*
 * Tests how sales history reads created_at. saleInstantMicros turns each text form into
 * microseconds since the epoch, and jakartaDay turns an instant into a calendar day at UTC+7. The
 * route test seeds five sales in mixed forms straight into the store, then checks filtering by
 * Jakarta day, sorting by the real instant rather than the text, and paging. The seed test checks
 * that the demo data uses every form.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "dev_server_fixture.h"
#include "pos_store.h"
#include "sales_history_routes.h"

using devserver::Json;

namespace {

TEST(SalesHistoryTimes, EveryFormOfCreatedAtIsOneInstant) {
  // 2026-12-15 02:00:00 UTC = 09:00 in Jakarta.
  const long long expected = 1797300000LL * 1000000;
  const struct {
    const char* text;
    long long micros;
  } cases[] = {
      {"2026-12-15T02:00:00Z", expected},
      {"2026-12-15T02:00:00.123456Z", expected + 123456},
      {"2026-12-15T09:00:00+07:00", expected},
      {"2026-12-15T09:00:00+0700", expected},
      {"2026-12-15 09:00:00", expected},  // no zone: Jakarta time
      {"2026-12-15T09:00:00.5", expected + 500000},
      {"2026-12-14T21:00:00-05:00", expected},
  };
  for (const auto& c : cases) EXPECT_EQ(devserver::saleInstantMicros(c.text), c.micros) << c.text;
  EXPECT_FALSE(devserver::saleInstantMicros("kemarin"));
  EXPECT_EQ(devserver::jakartaDay(expected), "2026-12-15");
  // 16:59:59.999999Z is 23:59:59.999999 in Jakarta, still the 15th. From 17:00:00Z it is the 16th.
  EXPECT_EQ(devserver::jakartaDay(*devserver::saleInstantMicros("2026-12-15T16:59:59.999999Z")), "2026-12-15");
  EXPECT_EQ(devserver::jakartaDay(*devserver::saleInstantMicros("2026-12-15T17:00:00Z")), "2026-12-16");
}

class SalesListRouteTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    token = ownerTokens().accessToken;
    // Clearing the seeded sales leaves only the five rows below, so the totals are exact.
    server.state().write([](devserver::StoreData& d) {
      auto& sales = devserver::posTenant(d, devserver::demo::kOwnerSlug).sales;
      sales.clear();
      auto add = [&](int id, const char* at, Json total) {
        sales.push_back(Json{{"id", id}, {"outlet_id", 1}, {"grand_total", std::move(total)}, {"created_at", at}});
      };
      add(1, "2026-12-15T16:59:59.999999Z", 1000);  // 23:59:59 on the 15th in Jakarta
      add(2, "2026-12-15T17:00:00Z", 2000.5);       // 00:00 on the 16th
      add(3, "2026-12-15 00:10:00", 3000);          // zoneless: Jakarta
      add(4, "2026-12-15T08:00:00+07:00", 4000.0);
      add(5, "2026-12-14T23:00:00+07:00", 5000);
    });
  }

  // total is optional and receives meta.total, which counts all matches rather than just the
  // returned page.
  std::vector<long long> ids(const std::string& query, long long* total = nullptr) {
    auto r = get(owner("/sales?" + query), bearer(token));
    EXPECT_EQ(r->status, 200);
    const Json body = json(r);
    if (total) *total = body["meta"]["total"].get<long long>();
    std::vector<long long> out;
    for (const auto& s : body["data"]) out.push_back(s["id"].get<long long>());
    return out;
  }

  std::string token;
};

TEST_F(SalesListRouteTest, FiltersByJakartaDaysSortsByTheMomentAndPages) {
  long long total = 0;
  // On the 15th in Jakarta the matching sales are id 1 (23:59), id 4 (08:00) and id 3 (00:10). Id
  // 2 falls on the 16th and id 5 on the 14th.
  EXPECT_EQ(ids("start_date=2026-12-15&end_date=2026-12-15&sort_by=created_at&order=desc", &total),
            (std::vector<long long>{1, 4, 3}));
  EXPECT_EQ(total, 3);
  // Without sort_by the list is still ordered by the instant.
  EXPECT_EQ(ids("start_date=2026-12-15&end_date=2026-12-15&order=asc"), (std::vector<long long>{3, 4, 1}));
  // All five sales span the 14th to the 16th. Newest first they are 2, 1, 4, 3, 5, so page 2 of
  // size 2 is 4, 3. This shows the default order is descending.
  EXPECT_EQ(ids("start_date=2026-12-14&end_date=2026-12-16&page=2&per_page=2", &total), (std::vector<long long>{4, 3}));
  EXPECT_EQ(total, 5);
  EXPECT_EQ(ids("start_date=2026-12-16&end_date=2026-12-16"), (std::vector<long long>{2}));
  // No sale is on outlet 2, so the list is empty.
  EXPECT_EQ(ids("outlet_id=2"), (std::vector<long long>{}));
}

TEST(SalesHistorySeed, AWeekOfDemoSalesInEveryForm) {
  devserver::DevServer server;
  const auto sales = server.state().write(
      [](devserver::StoreData& d) { return devserver::posTenant(d, devserver::demo::kOwnerSlug).sales; });
  bool zulu = false, offset = false, zoneless = false, realTotal = false, integerTotal = false;
  const auto now =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  for (const auto& s : sales) {
    const std::string at = s["created_at"].get<std::string>();
    const auto instant = devserver::saleInstantMicros(at);
    ASSERT_TRUE(instant) << at;
    // No seeded sale may lie in the future.
    EXPECT_LE(*instant, now);
    // 27 characters ending in Z is the form with six fractional digits, as in
    // 2026-12-15T02:00:00.123456Z.
    zulu |= at.back() == 'Z' && at.size() == 27;
    offset |= at.find("+07:00") != std::string::npos;
    zoneless |= at.find('T') == std::string::npos;
    realTotal |= s["grand_total"].is_number_float();
    integerTotal |= s["grand_total"].is_number_integer();
  }
  EXPECT_TRUE(zulu && offset && zoneless && realTotal && integerTotal);
}

}  // namespace
