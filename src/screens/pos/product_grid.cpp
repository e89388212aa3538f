/*
 * Lays child widgets out in a fixed number of columns, with a width-driven tile size and a set
 * aspect ratio, and reports height for width so an enclosing scroll area can size it. Tiles come
 * either all at once from setTiles, or lazily from a factory: setLazyTiles leaves every slot null,
 * and buildNearView builds the slots whose rect lies within one view height of the part shown in
 * the parent. place() moves the existing tiles and then builds; it runs after metric, tile or size
 * changes, while moves and parent resizes only build. The grid owns its tiles and deletes them
 * when replaced.
 */
#include "screens/pos/product_grid.h"

#include <QMoveEvent>
#include <QResizeEvent>

ProductGrid::ProductGrid(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ProductGrid::setMetrics(const PosRules::GridMetrics& metrics, double aspectRatio) {
  metrics_ = metrics;
  // A non-positive ratio falls back to 1, so tileSize never divides by zero.
  ratio_ = aspectRatio > 0 ? aspectRatio : 1.0;
  updateGeometry();
  place();
}

void ProductGrid::setTiles(QList<QWidget*> tiles) {
  // Old tiles are deleted, built lazily or not; null slots are skipped.
  qDeleteAll(tiles_);
  build_ = nullptr;
  tiles_ = std::move(tiles);
  for (int i = 0; i < tiles_.size(); ++i) adopt(tiles_[i], i);
  updateGeometry();
  place();
}

void ProductGrid::setLazyTiles(int count, TileFactory build) {
  qDeleteAll(tiles_);
  build_ = std::move(build);
  // A negative count gives an empty grid.
  tiles_ = QList<QWidget*>(std::max(0, count), nullptr);
  updateGeometry();
  place();
}

void ProductGrid::adopt(QWidget* tile, int index) {
  tile->setParent(this);
  tile->setGeometry(tileRect(index));
  tile->show();
}

namespace {

// The column the tiles stand in: centred and capped at the content width.
QRect column(int width, const PosRules::GridMetrics& m) {
  const int w = m.contentWidth > 0 ? std::min(width, m.contentWidth) : width;
  // Only x and width matter; width 1400 with content width 1200 gives a column starting at 100.
  return QRect((width - w) / 2, 0, w, 0);
}

}  // namespace

QSize ProductGrid::tileSize(int width) const {
  const QRect col = column(width, metrics_);
  const int columns = std::max(1, metrics_.columns);
  const int inner = col.width() - metrics_.padLeft - metrics_.padRight - metrics_.spacing * (columns - 1);
  // Tiles are at least 40 wide; a 1000 column with pads 16+16, spacing 12 and 4 columns leaves
  // 932, so 233 wide.
  const int w = std::max(40, inner / columns);
  return QSize(w, int(w / ratio_));
}

QRect ProductGrid::tileRect(int index) const {
  const int columns = std::max(1, metrics_.columns);
  const QRect col = column(width(), metrics_);
  const QSize tile = tileSize(width());
  const int r = index / columns, c = index % columns;
  return QRect(col.left() + metrics_.padLeft + c * (tile.width() + metrics_.spacing),
               metrics_.padTop + r * (tile.height() + metrics_.spacing), tile.width(), tile.height());
}

int ProductGrid::heightForWidth(int width) const {
  const int columns = std::max(1, metrics_.columns);
  // Unbuilt slots count too, so a lazy grid has its full height from the start; 10 tiles in 4
  // columns make 3 rows.
  const int rows = (int(tiles_.size()) + columns - 1) / columns;
  const QSize tile = tileSize(width);
  return metrics_.padTop + metrics_.padBottom + rows * tile.height() + std::max(0, rows - 1) * metrics_.spacing;
}

QSize ProductGrid::sizeHint() const { return QSize(width(), heightForWidth(width())); }

void ProductGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

// A scroll area scrolls by moving its content.
void ProductGrid::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  buildNearView();
}

// A view that only grows taller resizes neither the grid nor moves it, yet
// shows more of it.
bool ProductGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) buildNearView();
  return QWidget::eventFilter(watched, event);
}

QRect ProductGrid::wantedArea() const {
  const QWidget* view = parentWidget();
  if (!view) return rect();
  // The parent's visible rect in grid coordinates.
  const QRect shown(mapFrom(view, QPoint(0, 0)), view->size());
  // Extended by one view height above and below, so tiles are built before they scroll in.
  return shown.adjusted(0, -view->height(), 0, view->height());
}

void ProductGrid::buildNearView() {
  if (!build_) return;
  // The parent is watched once, and the filter moves if the grid gets a new parent.
  if (QWidget* view = parentWidget(); view && view != watchedView_) {
    if (watchedView_) watchedView_->removeEventFilter(this);
    view->installEventFilter(this);
    watchedView_ = view;
  }
  const QRect wanted = wantedArea();
  for (int i = 0; i < tiles_.size(); ++i) {
    if (tiles_[i] || !tileRect(i).intersects(wanted)) continue;
    QWidget* tile = build_(i);
    // A factory may return null; the slot stays empty and is tried again on the next call.
    if (!tile) continue;
    tiles_[i] = tile;
    adopt(tile, i);
  }
}

void ProductGrid::place() {
  for (int i = 0; i < tiles_.size(); ++i)
    if (tiles_[i]) tiles_[i]->setGeometry(tileRect(i));
  buildNearView();
}
