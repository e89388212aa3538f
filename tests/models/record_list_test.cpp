#include <gtest/gtest.h>

#include "models/record_list.h"

namespace {

// Which list a reply's shape gives, for both searches the services use.
TEST(RecordListTest, FindListTakesTheBareListOrTheFirstKeyAsTheSearchSays) {
  using RecordList::ListSearch;
  struct Case {
    const char* body;
    ListSearch search;
    const char* found;  // the list found, dumped; nullptr: none
    const char* key;
  } cases[] = {
      {R"([1,2])", ListSearch::FirstPresent, "[1,2]", "data"},
      {R"({"data":[1]})", ListSearch::FirstPresent, "[1]", "data"},
      {R"({"data":null,"items":[2]})", ListSearch::FirstPresent, "[2]", "items"},
      // The first present key decides: a non-list there is no list.
      {R"({"data":{"x":1},"items":[2]})", ListSearch::FirstPresent, nullptr, ""},
      {R"({"other":[3]})", ListSearch::FirstPresent, nullptr, ""},
      {R"("text")", ListSearch::FirstPresent, nullptr, ""},
      {R"({"data":{"x":1},"items":[2]})", ListSearch::FirstListThenAny, "[2]", "items"},
      {R"({"meta":{},"rows":[],"sales_list":[4]})", ListSearch::FirstListThenAny, "[4]", "data"},
      {R"({"rows":[]})", ListSearch::FirstListThenAny, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const Json body = Json::parse(c.body);
    const RecordList::ListAt at = RecordList::findList(body, {"data", "items"}, c.search);
    if (!c.found) {
      EXPECT_FALSE(at);
      continue;
    }
    ASSERT_TRUE(at);
    EXPECT_EQ(at.list->dump(), c.found);
    EXPECT_EQ(at.key, c.key);
  }
}

}  // namespace
