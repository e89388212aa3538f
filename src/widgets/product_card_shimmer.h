#pragma once

#include "widgets/rounded_box.h"

// The placeholder tile of the product grid while products load: an image
// block and three text bars, all shimmering.
class ProductCardShimmer : public RoundedBox {
  Q_OBJECT

 public:
  explicit ProductCardShimmer(QWidget* parent = nullptr);
};
