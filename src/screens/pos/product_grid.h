#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "screens/pos/cashier/pos_rules.h"

// Lays tiles out in the columns, spacing, padding, aspect ratio and centred
// content width of PosRules::GridMetrics. Used for the product grid and the
// placeholder grid alike; it takes ownership of the tiles.
//
// The product grid builds its tiles lazily: a tile gets its widget the first
// time its place comes within one view height of what the enclosing view (the
// scroll area's viewport, else the parent) shows, so a long list costs only
// the tiles near the view. Once built, a tile stays.
class ProductGrid : public QWidget {
  Q_OBJECT

 public:
  // Builds the widget of tile `index`; the grid takes it.
  using TileFactory = std::function<QWidget*(int index)>;

  explicit ProductGrid(QWidget* parent = nullptr);

  void setMetrics(const PosRules::GridMetrics& metrics, double aspectRatio);
  const PosRules::GridMetrics& metrics() const { return metrics_; }
  // Replaces the tiles (the old ones are deleted); all of them are built.
  void setTiles(QList<QWidget*> tiles);
  // Replaces the tiles by `count` tiles that `build` makes as they come near the view.
  void setLazyTiles(int count, TileFactory build);
  // One entry per tile, in order; null where the tile is not built yet.
  const QList<QWidget*>& tiles() const { return tiles_; }
  int tileCount() const { return int(tiles_.size()); }

  // The tile geometry for `width` (the grid's own width).
  QSize tileSize(int width) const;
  // Where tile `index` stands in the grid, built or not.
  QRect tileRect(int index) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  void buildNearView();
  QRect wantedArea() const;
  void adopt(QWidget* tile, int index);

  PosRules::GridMetrics metrics_;
  double ratio_ = 0.85;
  QList<QWidget*> tiles_;
  TileFactory build_;
  QPointer<QWidget> watchedView_;
};
