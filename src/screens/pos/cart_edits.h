#pragma once

#include <QList>

#include <functional>
#include <optional>

#include "models/cart_item.h"

// The cart page's edits on the cashier's cart, by line id (a line is never
// held by pointer or index across an edit that may remove lines).
namespace CartEdits {

// Stock on hand for a product, or a product and its variant.
using StockLookup = std::function<qint64(qint64 productId, std::optional<qint64> variantId)>;

struct Increment {
  bool changed = false;
  // Set when the stock refused the extra piece: the stock on hand.
  std::optional<qint64> refusedStock;
};

// One more piece on the line. With `enforceStock` and a product that keeps
// its own stock, the stock is checked against every line of the same product
// and variant (as the catalogue grid does), not only this one.
Increment increment(QList<CartItem>& cart, quint64 lineId, bool enforceStock, const StockLookup& stock);
// One piece less; at 1 the line goes. True when the cart changed.
bool decrement(QList<CartItem>& cart, quint64 lineId);
// Removes this line only; other lines of the same product stay.
bool remove(QList<CartItem>& cart, quint64 lineId);
bool setDiscount(QList<CartItem>& cart, quint64 lineId, DiscountType type, double value);
// Pieces of this product and variant over all lines.
int quantityFor(const QList<CartItem>& cart, qint64 productId, std::optional<qint64> variantId);

}  // namespace CartEdits
