#include <gtest/gtest.h>

#include <QImage>

#include "screens/pos/product_card.h"
#include "theme/app_palette.h"

// Tiles share their painted frame: whichever way a tile came to its size,
// look and cart state, its edge shows that state (the indigo border in the
// cart, the light one out of it) and stands at its own size.
namespace {

Product product() {
  Product p;
  p.id = 7;
  p.name = QStringLiteral("Kopi Susu Gula Aren");
  p.sellPrice = 18000;
  return p;
}

QImage rendered(ProductCard& card) {
  QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  card.render(&image);
  return image;
}

// How far `c` is from `wanted`, the largest of the three channels.
int distance(const QColor& c, const QColor& wanted) {
  return std::max(
      {std::abs(c.red() - wanted.red()), std::abs(c.green() - wanted.green()), std::abs(c.blue() - wanted.blue())});
}

TEST(ProductCardTest, TheFrameFollowsEachTilesSizeLookAndCart) {
  using PosRules::TileStyle;
  const QSize sizes[] = {{180, 220}, {236, 290}};
  const TileStyle styles[] = {TileStyle::Phone, TileStyle::Tablet, TileStyle::Desktop};
  const int quantities[] = {0, 2};
  for (const TileStyle style : styles) {
    for (const QSize size : sizes) {
      for (const int quantity : quantities) {
        SCOPED_TRACE(QStringLiteral("style %1, %2x%3, %4 in the cart")
                         .arg(int(style))
                         .arg(size.width())
                         .arg(size.height())
                         .arg(quantity)
                         .toStdString());
        // A tile that was painted in the other cart state and at another size first.
        ProductCard card(product(), style == TileStyle::Phone ? TileStyle::Desktop : TileStyle::Phone);
        card.resize(sizes[0] == size ? sizes[1] : sizes[0]);
        card.setCartQuantity(quantity > 0 ? 0 : 1);
        rendered(card);
        card.setStyle(style);
        card.resize(size);
        card.setCartQuantity(quantity);
        const QImage image = rendered(card);
        const QColor edge = quantity > 0 ? AppPalette::primary : AppPalette::border;
        // The frame's border runs along the line 3 px inside the tile: its
        // outer half shows on both sides at mid-height.
        const int y = size.height() / 2;
        EXPECT_LE(distance(image.pixelColor(2, y), edge), 40) << image.pixelColor(2, y).name().toStdString();
        EXPECT_LE(distance(image.pixelColor(size.width() - 3, y), edge), 40)
            << image.pixelColor(size.width() - 3, y).name().toStdString();
        // Within the border, the face is white.
        EXPECT_EQ(image.pixelColor(size.width() / 2, size.height() - 12), AppPalette::white);
      }
    }
  }
}

}  // namespace
