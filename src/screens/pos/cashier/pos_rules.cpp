/*
 * Turns a window width, a product, the stock map and the cart into layout numbers, tile labels and
 * the outcome of one tap, keeping no state between calls. gridMetrics picks the tile style,
 * centring, columns, padding and placeholder count from fixed width breakpoints. decideAdd makes
 * its checks in a fixed order (variant, stock, add-ons, merge, append) and relies on refusedStock,
 * which the tiles and cart page share, so the same stock rule applies wherever a piece is added.
 */
#include "screens/pos/cashier/pos_rules.h"

#include <algorithm>

#include "models/formatters.h"
#include "theme/breakpoints.h"

namespace PosRules {

namespace {

// The tablet tile range: tablet width up to the point where desktop tiles take over.
constexpr int kTabletTileEnd = 900;
// Desktop tiles start below kTabletTileEnd, so a width between the two satisfies both flags;
// gridMetrics checks the tablet flag first.
constexpr int kDesktopTileFrom = 760;

}  // namespace

// Below 1300 the window width itself comes back, so the cap starts at 1300; e.g. 1650 gives 1320.
int desktopContentMaxWidth(int windowWidth) {
  if (windowWidth >= 1900) return 1420;
  if (windowWidth >= 1600) return 1320;
  if (windowWidth >= 1300) return 1180;
  return windowWidth;
}

bool isDesktopTileWidth(int windowWidth) { return windowWidth >= kDesktopTileFrom; }
bool isTabletTileWidth(int windowWidth) { return windowWidth >= kTabletWidth && windowWidth < kTabletTileEnd; }

GridMetrics gridMetrics(int windowWidth, int availableWidth) {
  const int w = windowWidth;
  const bool tabletRange = isTabletTileWidth(w);
  GridMetrics m;
  m.style = tabletRange ? TileStyle::Tablet : isDesktopTileWidth(w) ? TileStyle::Desktop : TileStyle::Phone;

  // When centred, the grid is measured against the capped width: a 1650 window with 1200 available
  // measures min(1320, 1200) = 1200. Otherwise contentWidth is 0 and the full available width is
  // used.
  const bool centred = isDesktopWidth(w) || tabletRange;
  const int content = desktopContentMaxWidth(w);
  m.contentWidth = centred ? std::min(content, availableWidth) : 0;
  m.measuredWidth = centred ? m.contentWidth : availableWidth;
  const int a = m.measuredWidth;

  if (tabletRange) {
    m.columns = 3;
    m.aspectRatio = 0.88;
  } else if (w < kTabletWidth) {
    m.columns = 2;
    m.aspectRatio = 0.85;
  } else {
    // Desktop-range columns follow the measured width, e.g. 1200 gives 4 columns at 0.86 and 850
    // gives 2 at 1.02.
    m.columns = a >= 1380 ? 5 : a >= 1140 ? 4 : a >= 900 ? 3 : 2;
    switch (m.columns) {
      case 5: m.aspectRatio = 0.78; break;
      case 4: m.aspectRatio = 0.86; break;
      case 3: m.aspectRatio = 0.90; break;
      default: m.aspectRatio = a >= 840 ? 1.02 : 0.96; break;
    }
  }

  m.spacing = w >= kTabletWidth ? 14 : 12;
  if (w >= 760) {
    m.padLeft = 18, m.padTop = 16, m.padRight = 18, m.padBottom = 96;
  } else if (w >= kTabletWidth) {
    m.padLeft = 14, m.padTop = 14, m.padRight = 14, m.padBottom = 92;
  } else {
    m.padLeft = 12, m.padTop = 12, m.padRight = 12, m.padBottom = 92;
  }
  // Placeholders fill three rows on a phone and two otherwise, e.g. 4 columns give 8, drawn 10%
  // lower in ratio than real tiles.
  m.shimmerCount = m.columns * (w < kTabletWidth ? 3 : 2);
  m.shimmerAspectRatio = m.aspectRatio * 0.9;
  return m;
}

QString priceLabel(const Product& product) {
  if (product.variants.isEmpty()) return formatRupiah(product.sellPrice);
  // Seeded from the first variant so the min and max never start from zero.
  double low = product.variants.front().sellPrice;
  double high = low;
  for (const ProductVariant& v : product.variants) {
    low = std::min(low, v.sellPrice);
    high = std::max(high, v.sellPrice);
  }
  // An exact compare: variants priced alike show one price instead of a range.
  if (low == high) return formatRupiah(low);
  return formatRupiah(low) + " - " + formatRupiah(high);
}

qint64 stockQty(const StockMap& stock, qint64 productId, std::optional<qint64> variantId) {
  // A key missing from the map reads as 0, so where the rule applies an unlisted product counts as
  // out of stock.
  return stock.quantity(StockMap::keyFor(productId, variantId)).value_or(0);
}

std::optional<qint64> tileStockQty(const Product& product, const StockMap& stock) {
  if (!product.variants.isEmpty() || !product.tracksOwnStock()) return std::nullopt;
  return stockQty(stock, product.id);
}

StockChip stockChip(const Product& product, const StockMap& stock) {
  if (!product.variants.isEmpty()) return {};
  if (const auto qty = tileStockQty(product, stock)) {
    // Zero or a negative count is shown as out of stock, with its number.
    if (*qty < 1) return {StockChipKind::OutOfStock, QString::number(*qty)};
    return {StockChipKind::InStock, QString::number(*qty)};
  }
  // Recipe is checked before the non-stock fallback.
  if (product.isRecipe()) return {StockChipKind::Recipe, QStringLiteral("Resep")};
  return {StockChipKind::NonStock, QStringLiteral("Non-stok")};
}

int cartQuantityOf(const QList<CartItem>& cart, qint64 productId) {
  int sum = 0;
  for (const CartItem& item : cart)
    if (item.product.id == productId) sum += item.quantity;
  return sum;
}

int cartQuantityFor(const QList<CartItem>& cart, qint64 productId, std::optional<qint64> variantId) {
  int sum = 0;
  for (const CartItem& item : cart) {
    if (item.product.id != productId) continue;
    // A line without a variant matches only when variantId is nullopt, and a variant line never
    // matches nullopt.
    const std::optional<qint64> lineVariant = item.variant ? std::optional<qint64>(item.variant->id) : std::nullopt;
    if (lineVariant == variantId) sum += item.quantity;
  }
  return sum;
}

bool enforceStockFor(const Product& product, bool allowZeroQty) { return !allowZeroQty && product.tracksOwnStock(); }

std::optional<qint64> refusedStock(const Product& product, bool allowZeroQty, qint64 onHand, int inCart) {
  // Refused when on hand is below inCart + 1: on hand 3 with 3 in the cart is refused and answers
  // 3; on hand 4 passes.
  if (!enforceStockFor(product, allowZeroQty) || onHand >= qint64(inCart) + 1) return std::nullopt;
  return onHand;
}

AddDecision decideAdd(const AddInput& input) {
  const Product& product = *input.product;
  const QList<CartItem>& cart = *input.cart;
  AddDecision d;
  // The variant is settled first because stock is counted per variant.
  if (!input.variant && !product.variants.isEmpty()) {
    d.kind = AddDecision::Kind::ChooseVariant;
    return d;
  }
  const std::optional<qint64> variantId = input.variant ? std::optional<qint64>(input.variant->id) : std::nullopt;
  const qint64 onHand = stockQty(*input.stock, product.id, variantId);
  if (const auto refused =
          refusedStock(product, input.allowZeroQty, onHand, cartQuantityFor(cart, product.id, variantId))) {
    d.kind = AddDecision::Kind::Refuse;
    // A refused count of 0 or below gives the out-of-stock text, anything else the prefix with the
    // count, e.g. "...: 3".
    d.message = *refused < 1 ? QString::fromUtf8(kOutOfStockText)
                             : QString::fromUtf8(kNotEnoughStockPrefix) + QString::number(*refused);
    return d;
  }
  // Asked after the stock check so a refused product never opens the sheet, and before merging so
  // lines taken through the sheet are never merged here.
  if (input.kitchenEnabled && input.hasAddonGroups) {
    d.kind = AddDecision::Kind::AskAddons;
    return d;
  }
  for (int i = 0; i < cart.size(); ++i) {
    const CartItem& item = cart[i];
    const std::optional<qint64> lineVariant = item.variant ? std::optional<qint64>(item.variant->id) : std::nullopt;
    // Only a line without add-ons takes the merge; the first match in cart order wins.
    if (item.product.id == product.id && lineVariant == variantId && item.modifiers.isEmpty()) {
      d.kind = AddDecision::Kind::Merge;
      d.lineIndex = i;
      return d;
    }
  }
  d.kind = AddDecision::Kind::Append;
  return d;
}

QString addonTitle(const Product& product, const std::optional<ProductVariant>& variant) {
  if (!variant) return product.name;
  return product.name + " - " + variant->displayName();
}

}  // namespace PosRules
