#pragma once

#include <QWidget>

class QPropertyAnimation;
class QGraphicsOpacityEffect;

// The floating cart bar at the bottom of the cashier screen: an indigo bar
// with the bag, the number of pieces and the cart's total, tapped to open the
// cart. It slides away and fades out while the cart is empty and comes back
// with the first piece. The owner places it (placeIn) when its parent resizes.
class CartBadge : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 68;

  explicit CartBadge(QWidget* parent = nullptr);

  void setContent(int itemCount, double total);
  int itemCount() const { return itemCount_; }
  double total() const { return total_; }
  QString countText() const;
  QString totalText() const;
  // Shown (or on its way in) while the count is 1 or more.
  bool isShownState() const { return shown_; }

  // Positions the bar in `area` (the parent's rect): centred and at most 640
  // wide from the tablet width on, else the width less 16 on each side.
  void placeIn(const QRect& area, int windowWidth);

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void animateTo(bool shown);
  QRect shownGeometry() const;

  int itemCount_ = 0;
  double total_ = 0.0;
  bool shown_ = false;
  QRect area_;
  int windowWidth_ = 0;
  QPropertyAnimation* slide_;
  QPropertyAnimation* fade_;
  QGraphicsOpacityEffect* opacity_;
};
