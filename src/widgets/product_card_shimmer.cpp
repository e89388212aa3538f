/*
 * Draws the product grid's loading placeholder as one rounded card holding four shimmering boxes.
 * The constructor sets up a looping animation through ShimmerLoading::setUpSweep, and each value
 * change stores the sweep position and repaints. paintEvent lets RoundedBox draw the card, then
 * asks boxes() for the image block and bars and paints each one at the shared sweep, so all four
 * bands move together.
 */
#include "widgets/product_card_shimmer.h"

#include <QPainter>

#include "theme/app_palette.h"
#include "widgets/shimmer_loading.h"

namespace {
// Inside the 1-pixel outline: the image block 120 high across the card, then
// in a 10-pixel margin the bars for name, SKU and price.
constexpr int kOutline = 1;
constexpr int kImageHeight = 120;
constexpr int kMargin = 10;
struct Bar {
  int width, height, gapBefore;
};
constexpr Bar kBars[] = {{100, 14, 0}, {60, 12, 6}, {80, 16, 8}};
constexpr int kImageRadius = 16;
constexpr int kBarRadius = 12;
}  // namespace

ProductCardShimmer::ProductCardShimmer(QWidget* parent)
    : RoundedBox(AppPalette::white, AppPalette::border, 16, parent) {
  ShimmerLoading::setUpSweep(animation_);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    sweep_ = value.toDouble();
    update();
  });
  animation_.start();
}

QList<QRect> ProductCardShimmer::boxes() const {
  QList<QRect> out;
  out.append(QRect(kOutline, kOutline, std::max(0, width() - 2 * kOutline), kImageHeight));
  int y = kOutline + kImageHeight + kMargin;
  // Bars stack downward from y = 1 + 120 + 10 = 131. The first bar sits at 131, the second at 151
  // (131 + 14 + 6) and the third at 171 (151 + 12 + 8).
  for (const Bar& bar : kBars) {
    y += bar.gapBefore;
    out.append(QRect(kOutline + kMargin, y, bar.width, bar.height));
    y += bar.height;
  }
  return out;
}

void ProductCardShimmer::paintEvent(QPaintEvent* event) {
  RoundedBox::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QList<QRect> all = boxes();
  for (int i = 0; i < all.size(); ++i)
    ShimmerLoading::paintBox(painter, all[i], i == 0 ? kImageRadius : kBarRadius, sweep_);
}
