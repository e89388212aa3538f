#include "widgets/product_card_shimmer.h"

#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/shimmer_loading.h"

ProductCardShimmer::ProductCardShimmer(QWidget* parent)
    : RoundedBox(AppPalette::white, AppPalette::border, 16, parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  column->addWidget(new ShimmerLoading(0, 120, 16, this));

  auto* bars = new QVBoxLayout;
  bars->setContentsMargins(10, 10, 10, 10);
  bars->setSpacing(0);
  bars->addWidget(new ShimmerLoading(100, 14, 12, this), 0, Qt::AlignLeft);
  bars->addSpacing(6);
  bars->addWidget(new ShimmerLoading(60, 12, 12, this), 0, Qt::AlignLeft);
  bars->addSpacing(8);
  bars->addWidget(new ShimmerLoading(80, 16, 12, this), 0, Qt::AlignLeft);
  column->addLayout(bars);
  column->addStretch(1);
}
