#pragma once

#include <QList>
#include <QWidget>

#include "screens/pos/pos_rules.h"

// Lays tiles out in the columns, spacing, padding, aspect ratio and centred
// content width of PosRules::GridMetrics. Used for the product grid and the
// placeholder grid alike; it takes ownership of the tiles.
class ProductGrid : public QWidget {
  Q_OBJECT

 public:
  explicit ProductGrid(QWidget* parent = nullptr);

  void setMetrics(const PosRules::GridMetrics& metrics, double aspectRatio);
  const PosRules::GridMetrics& metrics() const { return metrics_; }
  // Replaces the tiles (the old ones are deleted).
  void setTiles(QList<QWidget*> tiles);
  const QList<QWidget*>& tiles() const { return tiles_; }

  // The tile geometry for `width` (the grid's own width).
  QSize tileSize(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  PosRules::GridMetrics metrics_;
  double ratio_ = 0.85;
  QList<QWidget*> tiles_;
};
