/*
 * Free functions that edit a plain list of lines by lineId. Each finds its line by a linear scan
 * and reports no change when the id is absent. Only increment checks stock, through the caller's
 * lookup.
 */
#include "screens/pos/cart_edits.h"

namespace CartEdits {

namespace {

std::optional<qint64> variantOf(const CartItem& line) {
  return line.variant ? std::optional<qint64>(line.variant->id) : std::nullopt;
}

int find(const QList<CartItem>& cart, quint64 lineId) {
  for (int i = 0; i < cart.size(); ++i)
    if (cart[i].lineId == lineId) return i;
  return -1;
}

}  // namespace

int quantityFor(const QList<CartItem>& cart, qint64 productId, std::optional<qint64> variantId) {
  int sum = 0;
  for (const auto& line : cart)
    if (line.product.id == productId && variantOf(line) == variantId) sum += line.quantity;
  return sum;
}

Increment increment(QList<CartItem>& cart, quint64 lineId, bool enforceStock, const StockLookup& stock) {
  Increment result;
  const int at = find(cart, lineId);
  if (at < 0) return result;
  const CartItem& line = cart[at];
  if (enforceStock && line.product.tracksOwnStock()) {
    const auto variant = variantOf(line);
    // Without a lookup the stock counts as zero, so every increment of a stock-keeping product is
    // refused.
    const qint64 onHand = stock ? stock(line.product.id, variant) : 0;
    // Example: 3 on hand, with lines of this product and variant totalling 3. Then 3 < 4, the
    // increment is refused, and refusedStock becomes 3.
    if (onHand < qint64(quantityFor(cart, line.product.id, variant)) + 1) {
      result.refusedStock = onHand;
      return result;
    }
  }
  ++cart[at].quantity;
  result.changed = true;
  return result;
}

bool decrement(QList<CartItem>& cart, quint64 lineId) {
  const int at = find(cart, lineId);
  if (at < 0) return false;
  // A quantity of 1 or less removes the line instead of going to zero.
  if (cart[at].quantity > 1) {
    --cart[at].quantity;
    return true;
  }
  cart.removeAt(at);
  return true;
}

bool remove(QList<CartItem>& cart, quint64 lineId) {
  const int at = find(cart, lineId);
  if (at < 0) return false;
  cart.removeAt(at);
  return true;
}

bool setDiscount(QList<CartItem>& cart, quint64 lineId, DiscountType type, double value) {
  const int at = find(cart, lineId);
  if (at < 0) return false;
  cart[at].discountType = type;
  cart[at].discountValue = value;
  return true;
}

}  // namespace CartEdits
