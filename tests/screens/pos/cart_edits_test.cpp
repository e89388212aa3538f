/*
 * Tests CartEdits, the functions that change a list of CartItem by line id: increment with an
 * optional stock check, decrement, remove and setDiscount. Each test builds the same cart of two
 * product-2 lines and one product-9 line. The tests check that an edit reaches only the line it
 * names, and that the stock check adds up every line of the product.
 */
#include <gtest/gtest.h>

#include "screens/pos/cart_edits.h"
#include "support/checkout_fakes.h"

namespace {

QList<CartItem> cartOf(std::initializer_list<CartItem> lines) {
  QList<CartItem> cart;
  quint64 id = 1;
  for (CartItem line : lines) {
    line.lineId = id++;
    cart.append(line);
  }
  return cart;
}

// Two lines of one product with different add-ons (3 and 1 pieces) and a
// third product; 5 of the first on hand.
QList<CartItem> twoLinesOfOneProduct() {
  CartItem withCheese = demoLine(2, 15000, 3);
  withCheese.modifiers = {SelectedModifier{8, QStringLiteral("Extra Shot"), 5000, 1}};
  return cartOf({withCheese, demoLine(2, 15000, 1), demoLine(9, 16000, 1)});
}

TEST(CartEditsTest, PlusChecksTheStockOfEveryLineOfTheProduct) {
  struct Case {
    const char* name;
    quint64 line;
    bool enforce;
    QString inventory;
    qint64 onHand;
    bool changed;
    std::optional<qint64> refused;
  } cases[] = {
      {"4 in the cart, 5 on hand: one more fits", 1, true, "track_stock", 5, true, std::nullopt},
      {"4 in the cart, 4 on hand: refused", 1, true, "track_stock", 4, false, 4},
      {"the other line counts the same pieces", 2, true, "track_stock", 4, false, 4},
      {"no stock entry reads 0", 2, true, "track_stock", 0, false, 0},
      {"stock rule off", 1, false, "track_stock", 0, true, std::nullopt},
      {"a recipe product keeps no stock", 1, true, "recipe", 0, true, std::nullopt},
      {"an unknown line changes nothing", 99, true, "track_stock", 5, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QList<CartItem> cart = twoLinesOfOneProduct();
    for (auto& line : cart) line.product.inventoryMode = c.inventory;
    int lookups = 0;
    // The lookup must only be asked for product 2 without a variant. Increment weighs the 4 pieces
    // against this figure: 4 on hand refuses and reports 4, while 5 allows one more.
    const auto stock = [&](qint64 product, std::optional<qint64> variant) -> qint64 {
      ++lookups;
      EXPECT_EQ(product, 2);
      EXPECT_FALSE(variant.has_value());
      return c.onHand;
    };
    const CartEdits::Increment result = CartEdits::increment(cart, c.line, c.enforce, stock);
    EXPECT_EQ(result.changed, c.changed);
    EXPECT_EQ(result.refusedStock, c.refused);
    const int expected = (c.line == 1 ? 3 : 1) + (c.changed ? 1 : 0);
    if (c.line <= 2) {
      EXPECT_EQ(cart[int(c.line) - 1].quantity, expected);
    }
  }
}

TEST(CartEditsTest, MinusAndDeleteTouchOnlyTheirOwnLine) {
  QList<CartItem> cart = twoLinesOfOneProduct();
  // "-" on the single piece removes that line only, not its twin with add-ons.
  EXPECT_TRUE(CartEdits::decrement(cart, 2));
  ASSERT_EQ(cart.size(), 2);
  EXPECT_EQ(cart[0].lineId, 1u);
  EXPECT_EQ(cart[1].lineId, 3u);
  EXPECT_TRUE(CartEdits::decrement(cart, 1));
  EXPECT_EQ(cart[0].quantity, 2);
  EXPECT_TRUE(CartEdits::remove(cart, 3));
  ASSERT_EQ(cart.size(), 1);
  EXPECT_EQ(cart[0].lineId, 1u);
  EXPECT_FALSE(CartEdits::remove(cart, 3));
  // Ids stay valid across the removals: the discount lands on the right line.
  EXPECT_TRUE(CartEdits::setDiscount(cart, 1, DiscountType::percent, 150));
  // 150 % of the remaining 2 × 15000 would be 45000. The expected 30000 is 2 × 15000, without the
  // 5000 add-on.
  EXPECT_DOUBLE_EQ(cart[0].discount(), 30000);  // capped at the line's base
}

}  // namespace
