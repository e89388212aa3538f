/*
 * Tests the pure rules of the cashier screen in PosRules: grid layout by width, desktop content
 * width, price labels, stock chips, the decision taken on a product tap, and cart counts. Stock
 * comes from a StockMap keyed by the product id, or by "product-variant" for a variant, and a
 * missing key reads 0. Each rule is fed plain structs and compared against a table, with no
 * widgets involved.
 */
#include <gtest/gtest.h>

#include "screens/pos/cashier/pos_rules.h"

using namespace PosRules;

namespace {

// A tracked product at 10000 by default, named "Produk <id>" so that addonTitle results can be
// spelled out.
Product product(qint64 id, const char* mode = "track_stock", double price = 10000) {
  Product p;
  p.id = id;
  p.name = QStringLiteral("Produk %1").arg(id);
  p.sellPrice = price;
  p.inventoryMode = QString::fromLatin1(mode);
  return p;
}

ProductVariant variant(qint64 id, double price) {
  ProductVariant v;
  v.id = id;
  v.name = QStringLiteral("V%1").arg(id);
  v.sellPrice = price;
  return v;
}

// withAddon adds one modifier. Such a line still counts toward stock in decideAdd, but it is never
// the line a tap merges into.
CartItem cartLine(const Product& p, std::optional<ProductVariant> v, int quantity, bool withAddon = false) {
  CartItem item;
  item.product = p;
  item.variant = std::move(v);
  item.quantity = quantity;
  if (withAddon) item.modifiers.append(SelectedModifier{7, "Keju", 3000, 1});
  return item;
}

}  // namespace

// Below 600 the style is Phone with 2 columns, and from 600 it is Tablet with 3. Padding steps up
// at window 800. Desktop columns follow the available width, not the window: at window 1000, a
// width of 920 gives 3 columns and 860 gives 2. In the 4- and 5-column rows, contentWidth is the
// smaller of the available width and desktopContentMaxWidth(window); for example, 1500 available
// at 1600 gives 1320. shimmerCount is twice the columns in every row.
TEST(PosRulesTest, GridMetricsByWidth) {
  struct Case {
    int window;
    int available;  // the width the shell leaves the grid
    TileStyle style;
    int columns;
    double ratio;
    int spacing;
    int padLeft, padTop, padBottom;
    int contentWidth;  // 0: full width
    int shimmers;
    // clang-format off
  } cases[] = {
      {400, 400, TileStyle::Phone, 2, 0.85, 12, 12, 12, 92, 0, 6},
      {599, 599, TileStyle::Phone, 2, 0.85, 12, 12, 12, 92, 0, 6},
      {600, 600, TileStyle::Tablet, 3, 0.88, 14, 14, 14, 92, 600, 6},
      {759, 680, TileStyle::Tablet, 3, 0.88, 14, 14, 14, 92, 680, 6},
      {800, 720, TileStyle::Tablet, 3, 0.88, 14, 18, 16, 96, 720, 6},
      {1000, 920, TileStyle::Desktop, 3, 0.90, 14, 18, 16, 96, 0, 6},
      {1000, 860, TileStyle::Desktop, 2, 1.02, 14, 18, 16, 96, 0, 4},
      {950, 830, TileStyle::Desktop, 2, 0.96, 14, 18, 16, 96, 0, 4},
      {1280, 1180, TileStyle::Desktop, 4, 0.86, 14, 18, 16, 96, 1180, 8},
      {1300, 1200, TileStyle::Desktop, 4, 0.86, 14, 18, 16, 96, 1180, 8},
      {1600, 1500, TileStyle::Desktop, 4, 0.86, 14, 18, 16, 96, 1320, 8},
      {1920, 1820, TileStyle::Desktop, 5, 0.78, 14, 18, 16, 96, 1420, 10},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "W " << c.window << " given " << c.available);
    const GridMetrics m = gridMetrics(c.window, c.available);
    EXPECT_EQ(m.style, c.style);
    EXPECT_EQ(m.columns, c.columns);
    EXPECT_DOUBLE_EQ(m.aspectRatio, c.ratio);
    // Shimmer tiles use 0.9 of the tile ratio, and padRight is checked against padLeft, so the
    // side padding is the same on both sides.
    EXPECT_DOUBLE_EQ(m.shimmerAspectRatio, c.ratio * 0.9);
    EXPECT_EQ(m.spacing, c.spacing);
    EXPECT_EQ(m.padLeft, c.padLeft);
    EXPECT_EQ(m.padRight, c.padLeft);
    EXPECT_EQ(m.padTop, c.padTop);
    EXPECT_EQ(m.padBottom, c.padBottom);
    EXPECT_EQ(m.contentWidth, c.contentWidth);
    EXPECT_EQ(m.shimmerCount, c.shimmers);
  }
}

TEST(PosRulesTest, ContentWidthSteps) {
  // Below 1300 the limit is the window itself; from 1300, 1600 and 1900 it is 1180, 1320 and 1420.
  const std::pair<int, int> cases[] = {{1299, 1299}, {1300, 1180}, {1599, 1180},
                                       {1600, 1320}, {1899, 1320}, {1900, 1420}};
  for (const auto& [window, expected] : cases) EXPECT_EQ(desktopContentMaxWidth(window), expected) << window;
}

TEST(PosRulesTest, PriceLabel) {
  struct Case {
    const char* name;
    QList<double> variantPrices;
    const char* expected;
    // clang-format off
  } cases[] = {
      {"no variants: own price", {}, "Rp18.000"},
      {"a range, lowest first", {15000, 10000}, "Rp10.000 - Rp15.000"},
      {"equal prices", {12000, 12000}, "Rp12.000"},
      {"one variant", {9000}, "Rp9.000"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The product's own 18000 shows only when it has no variants. With variants at 15000 and
    // 10000, the label is a range with the lowest price first.
    Product p = product(1, "track_stock", 18000);
    qint64 id = 10;
    for (double price : c.variantPrices) p.variants.append(variant(id++, price));
    EXPECT_EQ(priceLabel(p), QString::fromUtf8(c.expected));
  }
}

TEST(PosRulesTest, StockChip) {
  // Keys are product ids as strings, and "5-51" is variant 51 of product 5.
  StockMap stock;
  stock.set("2", 0);
  stock.set("3", 4);
  stock.set("4", 40);
  stock.set("5-51", 9);
  struct Case {
    const char* name;
    Product product;
    StockChipKind kind;
    const char* text;
    // clang-format off
  } cases[] = {
      {"untracked", product(9, "none"), StockChipKind::NonStock, "Non-stok"},
      {"recipe", product(9, "recipe"), StockChipKind::Recipe, "Resep"},
      {"tracked without an entry", product(1), StockChipKind::OutOfStock, "0"},
      {"tracked at 0", product(2), StockChipKind::OutOfStock, "0"},
      {"low", product(3), StockChipKind::InStock, "4"},
      {"plenty", product(4), StockChipKind::InStock, "40"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StockChip chip = stockChip(c.product, stock);
    EXPECT_EQ(chip.kind, c.kind);
    EXPECT_EQ(chip.text, QString::fromUtf8(c.text));
  }
  // A product with variants gets no chip and no tile quantity, even though the map holds 9 for its
  // variant 51.
  Product withVariants = product(5);
  withVariants.variants.append(variant(51, 1000));
  EXPECT_EQ(stockChip(withVariants, stock).kind, StockChipKind::None);
  EXPECT_FALSE(tileStockQty(withVariants, stock).has_value());
  // A variant key absent from the map reads 0 although the product has one.
  EXPECT_EQ(stockQty(stock, 5, 52), 0);
  EXPECT_EQ(stockQty(stock, 5, 51), 9);
}

// In the table, a variant choice comes before the stock rule, and the stock rule comes before the
// kitchen add-on prompt and merging: stock 0 refuses even where the kitchen would ask.
TEST(PosRulesTest, AddDecision) {
  using Kind = AddDecision::Kind;
  const Product tracked = product(1);
  const Product untracked = product(2, "none");
  Product withVariants = product(3);
  withVariants.variants = {variant(31, 10000), variant(32, 12000)};
  // A refusal with stock on hand gives the prefix plus the on-hand count, so 2 + 1 pieces against
  // 3 gives "3". With nothing on hand, or no entry, it gives the out-of-stock text.
  const QString notEnough3 = QString::fromUtf8(kNotEnoughStockPrefix) + "3";
  const QString out = QString::fromUtf8(kOutOfStockText);

  struct Case {
    const char* name;
    Product product;
    std::optional<ProductVariant> variant;
    QList<CartItem> cart;
    QList<std::pair<const char*, qint64>> stock;
    bool allowZero;
    bool kitchen;
    bool groups;
    Kind kind;
    QString message;
    int lineIndex;
    // clang-format off
  } cases[] = {
      {"variants first", withVariants, std::nullopt, {}, {}, false, false, false, Kind::ChooseVariant, {}, -1},
      {"no entry refuses", tracked, std::nullopt, {}, {}, false, false, false, Kind::Refuse, out, -1},
      {"stock 0 refuses", tracked, std::nullopt, {}, {{"1", 0}}, false, false, false, Kind::Refuse, out, -1},
      {"allow zero: no check", tracked, std::nullopt, {}, {{"1", 0}}, true, false, false, Kind::Append, {}, -1},
      {"untracked never held back", untracked, std::nullopt, {}, {}, false, false, false, Kind::Append, {}, -1},
      {"all lines of the product count, add-ons too", tracked, std::nullopt,
       {cartLine(tracked, std::nullopt, 2), cartLine(tracked, std::nullopt, 1, true)}, {{"1", 3}}, false, false, false,
       Kind::Refuse, notEnough3, -1},
      {"room left: merge into the plain line", tracked, std::nullopt,
       {cartLine(tracked, std::nullopt, 1, true), cartLine(tracked, std::nullopt, 1)}, {{"1", 3}}, false, false, false,
       Kind::Merge, {}, 1},
      {"only add-on lines: append", tracked, std::nullopt, {cartLine(tracked, std::nullopt, 1, true)}, {{"1", 3}},
       false, false, false, Kind::Append, {}, -1},
      {"variants counted apart", withVariants, variant(32, 12000), {cartLine(withVariants, variant(31, 10000), 1)},
       {{"3-31", 1}, {"3-32", 1}}, false, false, false, Kind::Append, {}, -1},
      {"same variant at its stock", withVariants, variant(31, 10000), {cartLine(withVariants, variant(31, 10000), 1)},
       {{"3-31", 1}}, false, false, false, Kind::Refuse, QString::fromUtf8(kNotEnoughStockPrefix) + "1", -1},
      {"same variant merges", withVariants, variant(31, 10000), {cartLine(withVariants, variant(31, 10000), 1)},
       {{"3-31", 5}}, false, false, false, Kind::Merge, {}, 0},
      {"kitchen with groups asks", tracked, std::nullopt, {cartLine(tracked, std::nullopt, 1)}, {{"1", 5}}, false,
       true, true, Kind::AskAddons, {}, -1},
      {"kitchen asks only after the stock rule", tracked, std::nullopt, {}, {{"1", 0}}, false, true, true,
       Kind::Refuse, out, -1},
      {"kitchen without groups merges", tracked, std::nullopt, {cartLine(tracked, std::nullopt, 1)}, {{"1", 5}},
       false, true, false, Kind::Merge, {}, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StockMap stock;
    for (const auto& [key, qty] : c.stock) stock.set(QString::fromLatin1(key), qty);
    AddInput in;
    // AddInput holds pointers to the case's product and cart and to the local map, all of which
    // outlive this decideAdd call.
    in.product = &c.product;
    in.variant = c.variant;
    in.cart = &c.cart;
    in.stock = &stock;
    in.allowZeroQty = c.allowZero;
    in.kitchenEnabled = c.kitchen;
    in.hasAddonGroups = c.groups;
    const AddDecision d = decideAdd(in);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.message, c.message);
    // lineIndex is checked only for Merge. It is the cart index of the plain line that grows: 1 in
    // "room left", where row 0 carries an add-on.
    if (c.kind == Kind::Merge) {
      EXPECT_EQ(d.lineIndex, c.lineIndex);
    }
  }
}

TEST(PosRulesTest, CartQuantityCountsEveryLineOfTheProduct) {
  const Product p = product(1);
  const Product other = product(2);
  const QList<CartItem> cart = {cartLine(p, variant(11, 1), 2), cartLine(p, std::nullopt, 1, true),
                                cartLine(other, std::nullopt, 5)};
  // Product 1 has 2 pieces of variant 11 and 1 plain piece with an add-on: 3 in all, 1 without a
  // variant and 2 of variant 11. The 5 pieces of product 2 are never counted.
  EXPECT_EQ(cartQuantityOf(cart, 1), 3);
  EXPECT_EQ(cartQuantityFor(cart, 1, std::nullopt), 1);
  EXPECT_EQ(cartQuantityFor(cart, 1, 11), 2);
  EXPECT_EQ(addonTitle(p, std::nullopt), "Produk 1");
  // A variant name is joined to the product name with " - ", and without a variant the title is
  // the product name alone.
  EXPECT_EQ(addonTitle(p, variant(11, 1)), "Produk 1 - V11");
}
