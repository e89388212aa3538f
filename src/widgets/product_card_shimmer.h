#pragma once

#include <QList>
#include <QRect>
#include <QVariantAnimation>

#include "widgets/rounded_box.h"

// The placeholder tile of the product grid while products load: an image
// block and three text bars, all shimmering. A grid shows up to a dozen of
// them, so the card draws its four boxes itself with one sweep instead of
// holding a ShimmerLoading widget for each.
class ProductCardShimmer : public RoundedBox {
  Q_OBJECT

 public:
  explicit ProductCardShimmer(QWidget* parent = nullptr);

  // The image block and the three bars, in the card's coordinates.
  QList<QRect> boxes() const;
  // The sweep position (see ShimmerLoading::sweep).
  double sweep() const { return sweep_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double sweep_ = -1.0;
  QVariantAnimation animation_;
};
