#include "screens/pos/product_grid.h"

#include <QResizeEvent>

ProductGrid::ProductGrid(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ProductGrid::setMetrics(const PosRules::GridMetrics& metrics, double aspectRatio) {
  metrics_ = metrics;
  ratio_ = aspectRatio > 0 ? aspectRatio : 1.0;
  updateGeometry();
  place();
}

void ProductGrid::setTiles(QList<QWidget*> tiles) {
  qDeleteAll(tiles_);
  tiles_ = std::move(tiles);
  for (QWidget* tile : tiles_) {
    tile->setParent(this);
    tile->show();
  }
  updateGeometry();
  place();
}

namespace {

// The column the tiles stand in: centred and capped at the content width.
QRect column(int width, const PosRules::GridMetrics& m) {
  const int w = m.contentWidth > 0 ? std::min(width, m.contentWidth) : width;
  return QRect((width - w) / 2, 0, w, 0);
}

}  // namespace

QSize ProductGrid::tileSize(int width) const {
  const QRect col = column(width, metrics_);
  const int columns = std::max(1, metrics_.columns);
  const int inner = col.width() - metrics_.padLeft - metrics_.padRight - metrics_.spacing * (columns - 1);
  const int w = std::max(40, inner / columns);
  return QSize(w, int(w / ratio_));
}

int ProductGrid::heightForWidth(int width) const {
  const int columns = std::max(1, metrics_.columns);
  const int rows = (int(tiles_.size()) + columns - 1) / columns;
  const QSize tile = tileSize(width);
  return metrics_.padTop + metrics_.padBottom + rows * tile.height() + std::max(0, rows - 1) * metrics_.spacing;
}

QSize ProductGrid::sizeHint() const { return QSize(width(), heightForWidth(width())); }

void ProductGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void ProductGrid::place() {
  const int columns = std::max(1, metrics_.columns);
  const QRect col = column(width(), metrics_);
  const QSize tile = tileSize(width());
  for (int i = 0; i < tiles_.size(); ++i) {
    const int r = i / columns, c = i % columns;
    tiles_[i]->setGeometry(col.left() + metrics_.padLeft + c * (tile.width() + metrics_.spacing),
                           metrics_.padTop + r * (tile.height() + metrics_.spacing), tile.width(), tile.height());
  }
}
