/*
 * Tests Cart, the item model behind the cashier's cart: adding lines, "+", "-", remove, discounts
 * and tile taps. Each call returns a Cart::Edit whose kind says whether it went through. A stock
 * rule set on the cart answers the on-hand count and whether selling without stock is allowed.
 * Holds and an attempt check turn an edit away before it changes a line or emits linesChanged.
 * Spies on the model's row signals show that each edit moves only its own row.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "screens/pos/cashier/cart.h"
#include "support/checkout_fakes.h"

namespace {

// Two lines of one product with different add-ons (3 and 1 pieces) and a
// third product, in a cart whose stock lookup answers `onHand`.
struct TwoLinesOfOneProduct {
  // Sets the stock rule before any line is added, so every later "+" is weighed against onHand for
  // product 2, and allowZero decides whether selling below stock is allowed.
  explicit TwoLinesOfOneProduct(QString inventory, qint64 onHand, bool allowZero = false) {
    cart.setStockRule(
        [this, onHand](qint64 product, std::optional<qint64> variant) -> qint64 {
          ++lookups;
          EXPECT_EQ(product, 2);
          EXPECT_FALSE(variant.has_value());
          return onHand;
        },
        [allowZero] { return allowZero; });
    CartItem withShot = demoLine(2, 15000, 3, inventory);
    withShot.modifiers = {SelectedModifier{8, QStringLiteral("Extra Shot"), 5000, 1}};
    // Cart assigns the line ids, so the test keeps the returned ids rather than assuming 1, 2, 3.
    first = cart.add(withShot).lineId;
    second = cart.add(demoLine(2, 15000, 1, inventory)).lineId;
    third = cart.add(demoLine(9, 16000, 1, inventory)).lineId;
  }
  Cart cart;
  int lookups = 0;
  quint64 first = 0, second = 0, third = 0;
};

TEST(CartTest, PlusChecksTheStockOfEveryLineOfTheProduct) {
  using Kind = Cart::Edit::Kind;
  struct Case {
    const char* name;
    int line;  // 1 or 2, 99 for none
    bool allowZero;
    QString inventory;
    qint64 onHand;
    Kind kind;
  } cases[] = {
      {"4 in the cart, 5 on hand: one more fits", 1, false, "track_stock", 5, Kind::Done},
      {"4 in the cart, 4 on hand: refused", 1, false, "track_stock", 4, Kind::NoStock},
      {"the other line counts the same pieces", 2, false, "track_stock", 4, Kind::NoStock},
      {"no stock entry reads 0", 2, false, "track_stock", 0, Kind::NoStock},
      {"selling without stock allowed", 1, true, "track_stock", 0, Kind::Done},
      {"a recipe product keeps no stock", 1, false, "recipe", 0, Kind::Done},
      {"an unknown line changes nothing", 99, false, "track_stock", 5, Kind::Unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLinesOfOneProduct t(c.inventory, c.onHand, c.allowZero);
    // 4242 is an id no line has, so the edit is Unchanged and no quantity is checked.
    const quint64 id = c.line == 1 ? t.first : c.line == 2 ? t.second : 4242;
    const Cart::Edit edit = t.cart.increment(id);
    EXPECT_EQ(edit.kind, c.kind);
    if (c.line <= 2) {
      // Line first starts at 3 pieces and line second at 1; only a Done edit adds one.
      EXPECT_EQ(t.cart.line(id)->quantity, (c.line == 1 ? 3 : 1) + (c.kind == Kind::Done ? 1 : 0));
    }
    // A refusal carries the on-hand figure, and stockRefusal for the product of line second
    // returns that same number.
    if (c.kind == Kind::NoStock) {
      EXPECT_EQ(edit.onHand, c.onHand);
      // A tap on the tile asks the same rule.
      EXPECT_EQ(t.cart.stockRefusal(t.cart.line(t.second)->product, std::nullopt), c.onHand);
    }
  }
}

TEST(CartTest, MinusAndDeleteTouchOnlyTheirOwnLineAndTheModelFollows) {
  TwoLinesOfOneProduct t(QStringLiteral("track_stock"), 10);
  // The spies count across the whole test, so each count below includes every earlier edit.
  QSignalSpy removed(&t.cart, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&t.cart, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&t.cart, &QAbstractItemModel::rowsInserted);
  // "-" on the single piece removes that line only, not its twin with add-ons.
  EXPECT_TRUE(t.cart.decrement(t.second).done());
  ASSERT_EQ(t.cart.size(), 2);
  EXPECT_EQ(removed.count(), 1);
  // rowsRemoved carries the parent, the first row and the last row; the first row removed is row
  // 1, the single-piece line.
  EXPECT_EQ(removed.first().at(1).toInt(), 1) << "the second row went";
  EXPECT_EQ(t.cart.lines()[0].lineId, t.first);
  EXPECT_EQ(t.cart.lines()[1].lineId, t.third);
  EXPECT_TRUE(t.cart.decrement(t.first).done());
  EXPECT_EQ(t.cart.line(t.first)->quantity, 2);
  // Lowering line first from 3 to 2 is a data change on its row, not a remove followed by an
  // insert.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(t.cart.data(t.cart.index(0), Cart::QuantityRole).toInt(), 2);
  EXPECT_TRUE(t.cart.remove(t.third).done());
  // Removing an id that is already gone gives Unchanged rather than a failure.
  EXPECT_EQ(t.cart.remove(t.third).kind, Cart::Edit::Kind::Unchanged);
  // Ids stay valid across the removals: the discount lands on the right line.
  EXPECT_TRUE(t.cart.setLineDiscount(t.first, DiscountType::percent, 150).done());
  EXPECT_DOUBLE_EQ(t.cart.line(t.first)->discount(), 30000);  // capped at the line's base
  // A tile tap on a product without add-ons in the cart merges into its line.
  const Product americano = t.cart.line(t.first)->product;
  // The only line of this product carries an add-on, so the tap appends a new row instead of
  // merging; inserted counts 1.
  EXPECT_TRUE(t.cart.addPiece(americano, std::nullopt).done());
  EXPECT_EQ(t.cart.size(), 2) << "a line with add-ons takes no merge";
  EXPECT_EQ(inserted.count(), 1);
  // The second tap finds the new plain line at row 1 and merges into it: the cart keeps 2 rows and
  // that line reaches quantity 2.
  EXPECT_TRUE(t.cart.addPiece(americano, std::nullopt).done());
  EXPECT_EQ(t.cart.size(), 2);
  EXPECT_EQ(t.cart.lines()[1].quantity, 2);
}

// Held (a payment, a bill action or an outlet switch on its way), and with a
// payment in doubt, no edit gets through; the owner's own outcomes do.
TEST(CartTest, AHeldCartAndAnOpenAttemptRefuseEveryEdit) {
  Customer andi;
  andi.id = 1;
  // Each entry is one kind of edit. Each runs on a fresh cart, so a Done edit in one entry cannot
  // affect the next.
  const std::pair<const char*, std::function<Cart::Edit(Cart&, quint64)>> edits[] = {
      {"add", [](Cart& c, quint64) { return c.add(demoLine(5, 8000)); }},
      {"tile", [](Cart& c, quint64 id) { return c.addPiece(c.line(id)->product, std::nullopt); }},
      {"+", [](Cart& c, quint64 id) { return c.increment(id); }},
      {"-", [](Cart& c, quint64 id) { return c.decrement(id); }},
      {"remove", [](Cart& c, quint64 id) { return c.remove(id); }},
      {"line discount", [](Cart& c, quint64 id) { return c.setLineDiscount(id, DiscountType::percent, 10); }},
      {"cart discount", [](Cart& c, quint64) { return c.setGlobalDiscount(DiscountType::percent, 10); }},
      {"customer", [andi](Cart& c, quint64) { return c.setCustomer(andi); }},
      {"loyalty", [](Cart& c, quint64) { return c.setLoyalty(QStringLiteral("point"), std::nullopt); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    Cart cart;
    // The line holds 2 pieces, and that quantity is checked again after both refused calls.
    const quint64 id = cart.add(demoLine(2, 15000, 2, QStringLiteral("none"))).lineId;
    QSignalSpy held(&cart, &Cart::heldChanged);
    cart.setHeld(Cart::Hold::Payment, true);
    cart.setHeld(Cart::Hold::OutletSwitch, true);
    cart.setHeld(Cart::Hold::Payment, false);
    EXPECT_TRUE(cart.isHeld()) << "the switch still holds it";
    // Holds stack. Releasing Payment while OutletSwitch still holds leaves the cart held, and
    // heldChanged fires once, on the first hold.
    EXPECT_EQ(held.count(), 1);
    QSignalSpy lines(&cart, &Cart::linesChanged);
    EXPECT_EQ(edit(cart, id).kind, Cart::Edit::Kind::Held);
    cart.setHeld(Cart::Hold::OutletSwitch, false);
    bool attemptOpen = true;
    // The check is read at each edit, so setting attemptOpen to false later lets the third call
    // through without setting the check again.
    cart.setAttemptCheck([&] { return attemptOpen; });
    EXPECT_EQ(edit(cart, id).kind, Cart::Edit::Kind::WouldEndAttempt);
    // Neither refusal changed a line or emitted linesChanged.
    EXPECT_EQ(lines.count(), 0);
    EXPECT_EQ(cart.size(), 1);
    EXPECT_EQ(cart.lines()[0].quantity, 2);
    attemptOpen = false;
    EXPECT_TRUE(edit(cart, id).done());
  }
  Cart cart;
  cart.add(demoLine(2, 15000));
  cart.setHeld(Cart::Hold::Payment, true);
  // clear goes through even while the cart is held.
  cart.clear();
  EXPECT_TRUE(cart.isEmpty()) << "a recorded sale's new transaction is the owner's";
}

}  // namespace
