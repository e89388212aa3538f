/*
 * Runs StockService::getStockMap against a local httplib server. Its /api/v1/stocks handler
 * answers each page through a per-test function and records the page numbers and outlet/per_page
 * pairs asked for. With a numeric meta.total the pages follow the total; otherwise another page is
 * asked for only after a full page of 100, and a page repeating earlier rows ends the loop.
 * Further tests check that one failed page empties the result, that later pages override earlier
 * ones in page order, how loosely row fields are read, and that no request goes out without a
 * positive outlet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>

#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/session/preferences.h"
#include "services/catalogue/stock_service.h"
#include "support/loopback_server.h"
#include "support/run_task.h"

using kaveron::test::LoopbackServer;
using kaveron::test::runTask;

namespace {

// Rows for product ids first..first+count-1.
Json rows(int first, int count) {
  Json list = Json::array();
  // Every row has quantity 5, so only the ids tell pages apart.
  for (int i = 0; i < count; ++i) list.push_back(Json{{"product_id", first + i}, {"quantity", 5}});
  return list;
}

class StockPagingTest : public ::testing::Test {
 protected:
  // page → reply body (nullopt: answer 500)
  using Pages = std::function<std::optional<Json>(int page)>;

  // Each test starts from cleared preferences with outlet 3, and points the API client at this
  // server's /api/v1 before its init, so its requests land on the handler below.
  void SetUp() override {
    Preferences::clearForTesting();
    Preferences::setInt("outlet_id", 3);
    server_.server().Get("/api/v1/stocks", [this](const httplib::Request& req, httplib::Response& res) {
      const int page = std::stoi(req.get_param_value("page"));
      std::optional<Json> body;
      {
        // The handler runs on the server's own threads, possibly several at once when pages are
        // asked for together. The shared record and the reply function are therefore touched only
        // under the mutex.
        std::lock_guard lock(mutex_);
        pages_.push_back(page);
        queries_.push_back(req.get_param_value("outlet_id") + "/" + req.get_param_value("per_page"));
        body = reply_(page);
      }
      // A nullopt reply becomes a 500 with a JSON message.
      if (!body) {
        res.status = 500;
        res.set_content(R"({"message":"boom"})", "application/json");
        return;
      }
      res.set_content(body->dump(), "application/json");
    });
    server_.start();
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(server_.url()) + "/api/v1");
    ApiService::instance().resetForTesting();
    runTask(ApiService::instance().initWithSlug(""));
  }
  void TearDown() override {
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
  }

  // Swaps in the reply function and clears the page record before running one load to completion.
  // queries_ is not cleared and keeps growing across loads.
  StockMap load(Pages reply) {
    {
      std::lock_guard lock(mutex_);
      reply_ = std::move(reply);
      pages_.clear();
    }
    return runTask(StockService().getStockMap());
  }
  std::vector<int> pages() {
    std::lock_guard lock(mutex_);
    return pages_;
  }

  LoopbackServer server_;
  std::mutex mutex_;
  Pages reply_;
  std::vector<int> pages_;
  std::vector<std::string> queries_;
};

// With a total, the page count is the total divided by 100, rounded up: 250 gives 3, 200 gives 2
// and 1000 gives 10. Without a total, paging goes on only while pages come back full.
TEST_F(StockPagingTest, PagesFollowTotalOrFullPages) {
  struct Case {
    const char* name;
    Pages reply;
    std::vector<int> pages;
    qsizetype entries;
    // clang-format off
  } cases[] = {
      {"total 250 gives three pages",
       [](int p) { return Json{{"data", rows((p - 1) * 100 + 1, p < 3 ? 100 : 50)}, {"meta", {{"total", 250}}}}; },
       {1, 2, 3}, 250},
      {"total 200 stops at two although page 2 is full",
       [](int p) { return Json{{"data", rows((p - 1) * 100 + 1, 100)}, {"meta", {{"total", 200}}}}; }, {1, 2}, 200},
      {"no meta: a full page asks for the next",
       [](int p) { return Json{{"data", rows((p - 1) * 100 + 1, p == 1 ? 100 : 30)}}; }, {1, 2}, 130},
      {"no meta: a short page is the last", [](int) { return Json{{"data", rows(1, 99)}}; }, {1}, 99},
      {"meta not an object counts as no total",
       [](int p) { return Json{{"data", rows((p - 1) * 100 + 1, p == 1 ? 100 : 1)}, {"meta", 250}}; }, {1, 2}, 101},
      {"empty data ends", [](int p) { return Json{{"data", p == 1 ? rows(1, 100) : Json::array()}}; }, {1, 2}, 100},
      // With a total the pages after the first go out four at a time, so the
      // whole first wave is asked for before the repeat shows.
      {"a server that ignores page ends after the repeat",
       [](int) { return Json{{"data", rows(1, 100)}, {"meta", {{"total", 1000000}}}}; }, {1, 2, 3, 4, 5}, 100},
      {"the same without meta", [](int) { return Json{{"data", rows(1, 100)}}; }, {1, 2}, 100},
      {"failure on page 2 drops everything",
       [](int p) -> std::optional<Json> {
         // Pages 2 and 3 go out together, so page 3 is asked for before the failure on page 2 is
         // seen.
         if (p == 2) return std::nullopt;
         return Json{{"data", rows(1, 100)}, {"meta", {{"total", 250}}}};
       },
       {1, 2, 3}, 0},
      {"total 1000 asks for ten pages",
       [](int p) { return Json{{"data", rows((p - 1) * 100 + 1, 100)}, {"meta", {{"total", 1000}}}}; },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1000},
      {"a body that is no object ends quietly", [](int) { return Json("maintenance"); }, {1}, 0},
  };
  // clang-format on
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StockMap map = load(c.reply);
    // Pages asked for together may arrive in any order.
    std::vector<int> asked = pages();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, c.pages);
    EXPECT_EQ(map.size(), c.entries);
  }
  std::lock_guard lock(mutex_);
  // Only the first request's query is checked: outlet 3 and per_page 100.
  EXPECT_EQ(queries_.front(), "3/100");
}

// A total of 600 gives six pages. Each holds 99 ids starting at p × 1000 plus key 1, so the map
// has 6 × 99 + 1 = 595 entries and key 1 must end at 6.
TEST_F(StockPagingTest, PagesAskedForTogetherAreReadInPageOrder) {
  // Every page repeats key 1 with its own page number: the last page wins
  // whichever answer arrived last.
  const StockMap map = load([](int p) {
    Json list = rows(p * 1000, 99);
    list.push_back(Json{{"product_id", 1}, {"quantity", p}});
    return Json{{"data", list}, {"meta", {{"total", 600}}}};
  });
  EXPECT_EQ(map.quantity("1"), 6);
  EXPECT_EQ(map.size(), 6 * 99 + 1);
}

TEST_F(StockPagingTest, ElementsAreReadTolerantly) {
  const StockMap map = load([](int) {
    return Json::parse(R"({"data":[
      {"product_id":"12","product_variant_id":null,"quantity":"3.9"},
      {"product_id":12,"product_variant_id":5,"quantity":7.8},
      {"product_id":0,"quantity":4},
      {"product_id":"x","quantity":4},
      "junk",
      {"product_id":13,"quantity":"nan"},
      {"product_id":14,"quantity":"1e400"},
      {"product_id":15,"quantity":1e300},
      {"product_id":16,"quantity":"99999999999999999999999"},
      {"product_id":17,"quantity":-2},
      {"product_id":18,"quantity":[1]},
      {"product_id":18,"quantity":9}
    ]})");
  });
  EXPECT_EQ(map.quantity("12"), 3);
  EXPECT_EQ(map.quantity("12-5"), 7);
  EXPECT_FALSE(map.contains("0"));
  for (const char* key : {"13", "14", "15", "16"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(map.quantity(key), 0);
  }
  EXPECT_EQ(map.quantity("17"), -2);
  EXPECT_EQ(map.quantity("18"), 9);  // a later row replaces an earlier one
  EXPECT_EQ(map.size(), 8);
}

// Stored outlets 0 and -1 and a missing one all give an empty map. load clears the page record
// each time, so the final check covers the missing-outlet load.
TEST_F(StockPagingTest, NoOutletNoRequest) {
  for (qint64 stored : {0, -1}) {
    Preferences::setInt("outlet_id", stored);
    EXPECT_TRUE(load([](int) { return Json{{"data", rows(1, 3)}}; }).isEmpty());
  }
  Preferences::remove("outlet_id");
  EXPECT_TRUE(load([](int) { return Json{{"data", rows(1, 3)}}; }).isEmpty());
  EXPECT_TRUE(pages().empty());
}

}  // namespace
