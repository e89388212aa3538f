// How each list call finds its payload in the envelopes servers actually send.
#include <gtest/gtest.h>

#include "models/json_reader.h"
#include "services/catalogue/category_service.h"
#include "services/sales/customer_service.h"
#include "services/sales/loyalty_service.h"
#include "services/catalogue/modifier_service.h"
#include "services/sales/payment_method_service.h"
#include "services/catalogue/product_service.h"
#include "services/sales/sale_service.h"

namespace {

// Builds a 200 response. A null body pointer leaves the body at its default, which is how the
// no-body cases are made.
HttpResponse reply(const char* body) {
  HttpResponse r;
  r.status = 200;
  if (body) r.body = Json::parse(body);
  return r;
}

// Collects ids in read order, so each case compares both count and order.
std::vector<qint64> productIds(const char* body) {
  std::vector<qint64> ids;
  for (const auto& p : ProductService::readProducts(reply(body))) ids.push_back(p.id);
  return ids;
}

// Product lists are looked for under data, products, items and results, or as a bare list. A null
// value moves on to the next key, but data that is present and not a list ends the search with
// nothing. Bodies without any list read as empty.
TEST(EnvelopeTest, Products) {
  struct Case {
    const char* name;
    const char* body;
    std::vector<qint64> ids;
  } cases[] = {
      {"data", R"({"data":[{"id":1},{"id":2}]})", {1, 2}},
      {"products", R"({"products":[{"id":3}]})", {3}},
      {"items", R"({"items":[{"id":4}]})", {4}},
      {"results", R"({"results":[{"id":5}]})", {5}},
      {"bare list", R"([{"id":6}])", {6}},
      {"null data skipped", R"({"data":null,"products":[{"id":7}]})", {7}},
      {"data not a list stops the search", R"({"data":{"items":[{"id":8}]},"products":[{"id":9}]})", {}},
      {"no body", nullptr, {}},
      {"text body", R"("<html>")", {}},
      {"no list", R"({"meta":{}})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(productIds(c.body), c.ids);
  }
  // One price given as text makes the whole read fail rather than dropping that product.
  EXPECT_THROW(ProductService::readProducts(reply(R"({"data":[{"id":1},{"id":2,"sell_price":"9"}]})")), JsonReadError);
}

// Categories are read only from data. Null reads as empty, a bare list is not accepted and also
// reads as empty, and an object under data raises JsonReadError.
TEST(EnvelopeTest, Categories) {
  EXPECT_EQ(CategoryService::readCategories(reply(R"({"data":[{"id":1},{"id":2}]})")).size(), 2);
  EXPECT_TRUE(CategoryService::readCategories(reply(R"({"data":null})")).isEmpty());
  EXPECT_TRUE(CategoryService::readCategories(reply(R"([{"id":1}])")).isEmpty());
  EXPECT_THROW(CategoryService::readCategories(reply(R"({"data":{"items":[]}})")), JsonReadError);
}

// Groups with is_active false are dropped and the rest kept, leaving ids 1 and 3. A bare list is
// accepted but a groups key is not.
TEST(EnvelopeTest, ModifierGroupsKeepActiveGroups) {
  const auto groups = ModifierService::readGroups(reply(R"({"data":[{"id":1},{"id":2,"is_active":false},{"id":3}]})"));
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[1].id, 3);
  EXPECT_EQ(ModifierService::readGroups(reply(R"([{"id":1}])")).size(), 1);
  EXPECT_TRUE(ModifierService::readGroups(reply(R"({"groups":[{"id":1}]})")).isEmpty());
}

// The named keys data, sales, transactions, items and results are tried before any other key,
// wherever they sit in the body. Only after them does the first non-empty list in body order
// count. An empty list under data still ends the search, while data holding an object is passed
// over.
TEST(EnvelopeTest, SalesList) {
  struct Case {
    const char* name;
    const char* body;
    std::vector<qint64> ids;
  } cases[] = {
      {"data", R"({"data":[{"id":1}]})", {1}},
      {"sales after meta", R"({"meta":{"total":1},"sales":[{"id":2}]})", {2}},
      {"transactions", R"({"transactions":[{"id":3}]})", {3}},
      {"named keys before any other", R"({"rows":[{"id":9}],"items":[{"id":4}]})", {4}},
      {"first non-empty list in body order", R"({"meta":{"x":1},"empty":[],"rows":[{"id":5}],"more":[{"id":6}]})", {5}},
      {"empty data wins", R"({"data":[],"rows":[{"id":7}]})", {}},
      {"data object skipped", R"({"data":{"id":1},"results":[{"id":8}]})", {8}},
      {"bare list", R"([{"id":10}])", {10}},
      {"nothing", R"({"meta":{}})", {}},
      {"no body", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<qint64> ids;
    for (const auto& s : SaleService::readSales(reply(c.body))) ids.push_back(s.id);
    EXPECT_EQ(ids, c.ids);
  }
  // A text id in one row fails the whole read.
  EXPECT_THROW(SaleService::readSales(reply(R"({"data":[{"id":1},{"id":"2"}]})")), JsonReadError);
}

// Open bills are read from a data list or a bare list. Data holding an object, or no body, gives
// none, and a row without an id throws.
TEST(EnvelopeTest, OpenBills) {
  EXPECT_EQ(SaleService::readOpenBills(reply(R"({"data":[{"id":1},{"id":2}]})")).size(), 2);
  EXPECT_EQ(SaleService::readOpenBills(reply(R"([{"id":1}])")).size(), 1);
  EXPECT_TRUE(SaleService::readOpenBills(reply(R"({"data":{"id":1}})")).isEmpty());
  EXPECT_TRUE(SaleService::readOpenBills(reply(nullptr)).isEmpty());
  EXPECT_THROW(SaleService::readOpenBills(reply(R"({"data":[{"customer":"Budi"}]})")), JsonReadError);
}

TEST(EnvelopeTest, Customers) {
  EXPECT_EQ(CustomerService::readCustomers(reply(R"({"data":[{"id":1}]})")).size(), 1);
  EXPECT_EQ(CustomerService::readCustomers(reply(R"({"data":{"data":[{"id":1},{"id":2},{"id":3}],"total":3}})")).size(),
            3);
  EXPECT_TRUE(CustomerService::readCustomers(reply(R"({"data":{"rows":[]}})")).isEmpty());
  EXPECT_TRUE(CustomerService::readCustomers(reply(nullptr)).isEmpty());
  EXPECT_THROW(CustomerService::readCustomers(reply(R"([{"id":1}])")), JsonReadError);
}

// A method without is_active counts as active, and only is_active false drops one. A null data
// moves on to results, while an object under data ends the search with none.
TEST(EnvelopeTest, PaymentMethodsKeepActive) {
  struct Case {
    const char* name;
    const char* body;
    int count;
  } cases[] = {
      {"data", R"({"data":[{"code":"cash"},{"code":"qris","is_active":false}]})", 1},
      {"items", R"({"items":[{"code":"cash"}]})", 1},
      {"results", R"({"data":null,"results":[{"code":"cash"},{"code":"qris"}]})", 2},
      {"bare", R"([{"code":"cash"}])", 1},
      {"data not a list", R"({"data":{},"items":[{"code":"cash"}]})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PaymentMethodService::readActive(reply(c.body)).size(), c.count);
  }
}

// Settings are read from a list under data or a bare list, not from an object. Redemptions also
// accept the redemptions key and pass a null data on to results; a text id throws.
TEST(EnvelopeTest, Loyalty) {
  EXPECT_EQ(LoyaltyService::readSettings(reply(R"({"data":[{"loyalty_type":"stamp","is_active":true}]})")).size(), 1);
  EXPECT_EQ(LoyaltyService::readSettings(reply(R"([{"loyalty_type":"point"}])")).size(), 1);
  EXPECT_TRUE(LoyaltyService::readSettings(reply(R"({"data":{"loyalty_type":"point"}})")).isEmpty());

  EXPECT_EQ(LoyaltyService::readRedemptions(reply(R"({"redemptions":[{"id":1}]})")).size(), 1);
  EXPECT_EQ(LoyaltyService::readRedemptions(reply(R"({"data":null,"results":[{"id":1},{"id":2}]})")).size(), 2);
  EXPECT_EQ(LoyaltyService::readRedemptions(reply(R"([{"id":1}])")).size(), 1);
  EXPECT_THROW(LoyaltyService::readRedemptions(reply(R"({"data":[{"id":"5"}]})")), JsonReadError);

  struct Case {
    const char* body;
    qint64 count;
  } counts[] = {
      {R"({"meta":{"total":7},"data":[{"id":1}]})", 7},
      {R"({"meta":{"total":7.9}})", 7},
      {R"({"meta":{"total":"7"},"data":[{"id":1}]})", 1},
      {R"({"data":[{"id":1}]})", 1},
      {R"({"meta":{"total":1e300}})", 0},
      {R"({"meta":{"total":18446744073709551615}})", 0},
      {R"([{"id":1}])", 0},
  };
  // The pending count takes meta.total when it is a number, cut to a whole number (7.9 gives 7). A
  // text total falls back to the data list's length. A total out of qint64 range (1e300 or 2^64 -
  // 1), or a bare list, gives 0.
  for (const auto& c : counts) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(LoyaltyService::readPendingCount(reply(c.body)), c.count);
  }
}

}  // namespace
