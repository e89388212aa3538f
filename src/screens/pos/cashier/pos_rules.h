#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/cart_item.h"
#include "models/product.h"
#include "models/product_variant.h"
#include "models/stock_map.h"

// The cashier screen's rules that need no widget: how the grid is measured at
// a window width, what a tile says about price and stock, and what a tap on a
// product does to the cart. Plain functions so they can be tested as tables.
namespace PosRules {

// How the product grid is laid out at window width W, given the width the
// shell leaves the grid (the rail takes the rest on wide windows).
enum class TileStyle { Phone, Tablet, Desktop };

struct GridMetrics {
  TileStyle style = TileStyle::Phone;
  int columns = 2;
  double aspectRatio = 0.85;  // tile width to height
  int spacing = 12;
  int padLeft = 12, padTop = 12, padRight = 12, padBottom = 92;
  // The width the grid (and the search strip and chips) is centred in; 0 means
  // the full width given to the grid.
  int contentWidth = 0;
  // The width columns are measured against.
  int measuredWidth = 0;
  int shimmerCount = 6;
  double shimmerAspectRatio = 0.85 * 0.9;

  bool isDesktopTile() const { return style == TileStyle::Desktop; }
  bool isTabletTile() const { return style == TileStyle::Tablet; }
};

// The widest the catalogue column gets on a large window.
int desktopContentMaxWidth(int windowWidth);
GridMetrics gridMetrics(int windowWidth, int availableWidth);

// Tile flags as the tile takes them: desktop from 760, tablet from 600 below 900
// (the tablet style wins where both hold).
bool isDesktopTileWidth(int windowWidth);
bool isTabletTileWidth(int windowWidth);

// "Rp10.000 - Rp15.000" for a product whose variants differ in price, the one
// price when they agree, the product's own price without variants.
QString priceLabel(const Product& product);

// The stock figure a tile shows: only for a product without variants that
// keeps its own stock (0 when the map has no entry).
std::optional<qint64> tileStockQty(const Product& product, const StockMap& stock);

// What the tile's stock corner says.
enum class StockChipKind { None, OutOfStock, InStock, Recipe, NonStock };
struct StockChip {
  StockChipKind kind = StockChipKind::None;
  QString text;
};
StockChip stockChip(const Product& product, const StockMap& stock);

qint64 stockQty(const StockMap& stock, qint64 productId, std::optional<qint64> variantId = std::nullopt);

// Pieces of a product in the cart: every line whatever its variant and add-ons.
int cartQuantityOf(const QList<CartItem>& cart, qint64 productId);
// Pieces the stock rule counts: the lines of that product with that variant
// (or without a variant), whatever their add-ons.
int cartQuantityFor(const QList<CartItem>& cart, qint64 productId, std::optional<qint64> variantId);

// The stock rule holds a product back only when the till forbids selling
// without stock and the product keeps its own stock.
bool enforceStockFor(const Product& product, bool allowZeroQty);
// The stock rule, written once (the tiles and the cart page's "+" ask it):
// one more piece with `inCart` pieces of that product and variant already in
// the cart is refused when the rule holds the product and `onHand` is below
// inCart + 1. Answers the stock on hand when refused.
std::optional<qint64> refusedStock(const Product& product, bool allowZeroQty, qint64 onHand, int inCart);

inline constexpr const char* kOutOfStockText = "Stok habis, tidak bisa ditambahkan ke keranjang";
inline constexpr const char* kNotEnoughStockPrefix = "Stok tidak mencukupi. Stok tersedia: ";

// What one tap (or one variant choice) does.
struct AddDecision {
  enum class Kind { ChooseVariant, Refuse, AskAddons, Merge, Append };
  Kind kind = Kind::Append;
  QString message;     // Refuse: the red snack bar's text
  int lineIndex = -1;  // Merge: the line whose quantity goes up by one
};

struct AddInput {
  const Product* product = nullptr;
  std::optional<ProductVariant> variant;  // the chosen one, if any
  const QList<CartItem>* cart = nullptr;
  const StockMap* stock = nullptr;
  bool allowZeroQty = false;
  bool kitchenEnabled = false;
  // With the kitchen module: the product has at least one add-on group with
  // options (known only after they were fetched; pass true to ask first).
  bool hasAddonGroups = false;
};
AddDecision decideAdd(const AddInput& input);

// The add-on sheet's title for a line: the product name, with " - " and the
// variant's display name when there is one.
QString addonTitle(const Product& product, const std::optional<ProductVariant>& variant);

}  // namespace PosRules
