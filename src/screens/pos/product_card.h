#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "models/product.h"
#include "screens/pos/cashier/pos_rules.h"

class QVariantAnimation;

// One tile of the cashier's product grid, drawn in one paint pass (50 of them
// stand on screen at once): the picture or its placeholder, the name, SKU or
// stock line and price, the corner marks, and the cart quantity pill. A tap
// (mouse, Enter or Space) plays the press animation and reports at once.
class ProductCard : public QWidget {
  Q_OBJECT

 public:
  enum class ImageState { None, Loading, Loaded, Failed };

  ProductCard(Product product, PosRules::TileStyle style, QWidget* parent = nullptr);

  const Product& product() const { return product_; }
  PosRules::TileStyle style() const { return style_; }
  void setStyle(PosRules::TileStyle style);

  void setCartQuantity(int quantity);
  int cartQuantity() const { return cartQuantity_; }
  // Only for a product without variants that keeps its own stock.
  void setStockQty(std::optional<qint64> quantity);
  std::optional<qint64> stockQty() const { return stockQty_; }

  void setImageLoading(double fraction = -1.0);  // -1: size unknown
  void setImage(const QImage& image);
  void setImageFailed();
  ImageState imageState() const { return imageState_; }

  // What the tile says, for tests and screen readers.
  QString priceText() const { return price_; }
  // The corner stock chip's kind as drawn (None when the style shows no chip there).
  PosRules::StockChipKind cornerChip() const;

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void press();
  void updateAccessibleName();
  void paintImage(QPainter& p, const QRectF& area, const QRectF& full);
  double paintChip(QPainter& p, double x, double y, const QString& icon, const QString& text, const QColor& fg,
                   const QColor& bg, bool alignRight);

  Product product_;
  PosRules::TileStyle style_;
  QString price_;
  int cartQuantity_ = 0;
  std::optional<qint64> stockQty_;
  ImageState imageState_ = ImageState::None;
  double imageFraction_ = -1.0;
  QImage image_;
  QImage scaled_;  // the picture at the size it was last drawn
  double scale_ = 1.0;
  double badgeScale_ = 1.0;
  QVariantAnimation* pressAnimation_;
  QVariantAnimation* badgeAnimation_;
};
