/*
 * Checks how catalogue records (products, variants, modifier groups and categories) are read from
 * JSON. Strict fields throw JsonReadError, and that error runs up through the parent record and
 * the whole RecordList. The tolerant parts (a variant's options, an option's detail and a group's
 * options) instead fall back to an empty list or an absent value. Most tests are tables of cases
 * run in a loop, with SCOPED_TRACE naming the failing case.
 */
#include <gtest/gtest.h>

#include "models/category.h"
#include "models/modifier_group.h"
#include "models/product.h"
#include "models/record_list.h"

namespace {

// A product list either reads whole or fails whole; one wrong type anywhere
// must never leave a half catalogue on the till.
TEST(CatalogueRecordsTest, ProductListReadsWholeOrFails) {
  // Each case supplies only the second product of a two-product list. A price can be a real and
  // can be larger than 64 bits, but an id must be a JSON integer that fits. A bad variant option
  // does not fail its product.
  struct Case {
    const char* name;
    std::string product;  // the second element of a two-product list
    bool reads;
  } cases[] = {
      {"integer price", R"({"id":2,"sell_price":15000})", true},
      {"real price", R"({"id":2,"sell_price":15000.5})", true},
      {"price as text", R"({"id":2,"sell_price":"15000"})", false},
      {"real id", R"({"id":2.0})", false},
      {"text id", R"({"id":"2"})", false},
      {"category id real", R"({"id":2,"category_id":3.0})", false},
      {"stock text", R"({"id":2,"stock":"5"})", false},
      {"unit number", R"({"id":2,"unit":5})", false},
      {"is_active text", R"({"id":2,"is_active":"yes"})", false},
      {"nested category bad id", R"({"id":2,"category":{"id":"1"}})", false},
      {"nested category not object", R"({"id":2,"category":"Kopi"})", false},
      {"null keys take defaults", R"({"id":2,"name":null,"stock":null,"category":null,"to_kitchen":null})", true},
      {"variants not a list", R"({"id":2,"variants":{}})", false},
      {"variant not an object", R"({"id":2,"variants":[1]})", false},
      {"variant with text price", R"({"id":2,"variants":[{"id":1,"sell_price":"9"}]})", false},
      {"variant with bad option keeps product", R"({"id":2,"variants":[{"id":1,"options":[{"id":"7"}]}]})", true},
      {"price beyond 64 bits is still a number", R"({"id":2,"sell_price":99999999999999999999999})", true},
      {"id beyond 64 bits", R"({"id":99999999999999999999999})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first element is always valid, so a throw here shows that a bad second element discards
    // the good first one too, instead of returning a one-item list.
    const Json list = Json::parse(R"([{"id":1,"name":"Kopi"},)" + c.product + "]");
    if (c.reads) {
      EXPECT_EQ(RecordList::fromArray<Product>(list, "data").size(), 2);
    } else {
      EXPECT_THROW(RecordList::fromArray<Product>(list, "data"), JsonReadError);
    }
  }
}

// A product with no keys still reads: id 0, no image, no variants, and the "track_stock" mode, for
// which tracksOwnStock holds.
TEST(CatalogueRecordsTest, ProductFieldsAndDefaults) {
  const Product p =
      Product::fromJson(Json::parse(R"({"id":7,"name":"Es Teh","sku":"ET-1","sell_price":8000,"image":"a.png"})"));
  EXPECT_EQ(p.id, 7);
  EXPECT_EQ(p.name, "Es Teh");
  EXPECT_DOUBLE_EQ(p.sellPrice, 8000.0);
  EXPECT_EQ(p.image, QString("a.png"));
  EXPECT_EQ(p.inventoryMode, "track_stock");
  EXPECT_TRUE(p.tracksOwnStock());

  const Product empty = Product::fromJson(Json::parse("{}"));
  EXPECT_EQ(empty.id, 0);
  EXPECT_FALSE(empty.image);
  EXPECT_TRUE(empty.variants.isEmpty());
}

// inventory_mode is trimmed but compared case-sensitively, so "  recipe " gives recipe while
// "Recipe" does not. Null, a number, an empty string or an array all fall back to "track_stock"
// without throwing.
TEST(CatalogueRecordsTest, InventoryModeResolution) {
  struct Case {
    const char* value;  // JSON of "inventory_mode"
    const char* mode;
  } cases[] = {
      {R"("  recipe ")", "recipe"},
      {R"("none")", "none"},
      {R"("track_stock")", "track_stock"},
      {R"("Recipe")", "track_stock"},
      {"null", "track_stock"},
      {"3", "track_stock"},
      {R"("")", "track_stock"},
      {R"(["recipe"])", "track_stock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Product p = Product::fromJson(Json::parse(std::string(R"({"inventory_mode":)") + c.value + "}"));
    EXPECT_EQ(p.inventoryMode, c.mode);
    // isRecipe follows the resolved mode, not the raw text.
    EXPECT_EQ(p.isRecipe(), std::string(c.mode) == "recipe");
  }
}

// When options exist, their non-empty values are joined with " - " and name and sku are ignored,
// even if every value is empty. Without options, a present name wins even when it is empty, and
// sku is used only when the name key is missing.
TEST(CatalogueRecordsTest, VariantDisplayName) {
  struct Case {
    const char* name;
    const char* variant;
    const char* display;
  } cases[] = {
      {"empty value dropped",
       R"({"sku":"S","options":[{"variant_option":{"value":"Large"}},{"variant_option":{"value":""}}]})", "Large"},
      {"two values joined", R"({"options":[{"variant_option":{"value":"Large"}},{"variant_option":{"value":"Ice"}}]})",
       "Large - Ice"},
      {"option without detail counts as empty", R"({"name":"N","options":[{"id":1}]})", ""},
      {"no options, no name: sku", R"({"sku":"KP-L"})", "KP-L"},
      {"no options, empty name stays empty", R"({"name":"","sku":"KP-L"})", ""},
      {"no options: name", R"({"name":"Besar","sku":"KP-L"})", "Besar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProductVariant::fromJson(Json::parse(c.variant)).displayName(), c.display);
  }
}

// The tolerant parts fall back without taking their parent down.
TEST(CatalogueRecordsTest, TolerantVariantParts) {
  // One bad element (a text id or a non-object) or a non-list empties the whole options list. A
  // bad variant_option only makes that option's detail absent. A bad variant_type inside the
  // detail does not stop the detail from reading.
  struct Case {
    const char* name;
    const char* options;  // JSON of the variant's "options"
    int count;
    bool firstHasDetail;
  } cases[] = {
      {"text id empties the list", R"([{"id":1,"variant_option":{"value":"L"}},{"id":"7"}])", 0, false},
      {"non-object element empties the list", R"([{"id":1},2])", 0, false},
      {"not a list", R"({"id":1})", 0, false},
      {"detail not an object is absent", R"([{"variant_option":"Large"}])", 1, false},
      {"detail with a bad value is absent", R"([{"variant_option":{"value":5}}])", 1, false},
      {"variant type as text still reads", R"([{"variant_option":{"value":"L","variant_type":"size"}}])", 1, true},
      {"variant type with a bad id still reads", R"([{"variant_option":{"value":"L","variant_type":{"id":"x"}}}])", 1,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case carries a valid id and price, so the id check shows that the variant itself
    // survives each bad options value.
    const ProductVariant v =
        ProductVariant::fromJson(Json::parse(std::string(R"({"id":5,"sell_price":180,"options":)") + c.options + "}"));
    EXPECT_EQ(v.id, 5);
    // ASSERT stops the case before options[0] is read from a list that is too short.
    ASSERT_EQ(v.options.size(), c.count);
    if (c.count) {
      EXPECT_EQ(bool(v.options[0].variantOption), c.firstHasDetail);
    }
  }
}

// Options with is_active false are dropped and the rest keep their JSON order. One bad element or
// a non-list leaves the group with no options at all.
TEST(CatalogueRecordsTest, ModifierGroupKeepsOnlyActiveOptions) {
  struct Case {
    const char* name;
    const char* options;
    std::vector<qint64> ids;
  } cases[] = {
      {"inactive dropped", R"([{"id":1,"price":3000},{"id":2,"price":2000,"is_active":false}])", {1}},
      {"order kept", R"([{"id":3},{"id":1,"is_active":true}])", {3, 1}},
      {"bad price empties", R"([{"id":1},{"id":2,"price":"2000"}])", {}},
      {"non-object empties", R"([{"id":1},null])", {}},
      {"not a list", R"("x")", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ModifierGroup g =
        ModifierGroup::fromJson(Json::parse(std::string(R"({"id":9,"name":"Topping","options":)") + c.options + "}"));
    std::vector<qint64> ids;
    for (const auto& o : g.options) ids.push_back(o.id);
    EXPECT_EQ(ids, c.ids);
  }
  // With keys missing, the group is active and not required. An option price is read as a real
  // number.
  const ModifierGroup g = ModifierGroup::fromJson(Json::parse(R"({"options":[{"id":1,"price":3000}]})"));
  EXPECT_DOUBLE_EQ(g.options[0].price, 3000.0);
  EXPECT_TRUE(g.isActive);
  EXPECT_FALSE(g.isRequired);
  // Unlike option prices, max_select and sort_order must be JSON integers, so 1.5 and "1" fail the
  // whole group.
  EXPECT_THROW(ModifierGroup::fromJson(Json::parse(R"({"max_select":1.5})")), JsonReadError);
  EXPECT_THROW(ModifierGroup::fromJson(Json::parse(R"({"sort_order":"1"})")), JsonReadError);
}

// parent_id may be null or an integer but not text, slug must be text, and a top-level array is
// not a category.
TEST(CatalogueRecordsTest, CategoryParentId) {
  EXPECT_NO_THROW(Category::fromJson(Json::parse(R"({"id":1,"name":"Kopi","parent_id":null})")));
  EXPECT_NO_THROW(Category::fromJson(Json::parse(R"({"id":1,"parent_id":2})")));
  EXPECT_THROW(Category::fromJson(Json::parse(R"({"id":1,"parent_id":"2"})")), JsonReadError);
  EXPECT_THROW(Category::fromJson(Json::parse(R"({"id":1,"slug":3})")), JsonReadError);
  EXPECT_THROW(Category::fromJson(Json::parse("[]")), JsonReadError);
}

}  // namespace
