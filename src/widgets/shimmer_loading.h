#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QPainter;

// An animated placeholder box: a light band sweeps left to right every 1.5 s.
// A width of 0 or less fills the parent's width.
class ShimmerLoading : public QWidget {
  Q_OBJECT

 public:
  ShimmerLoading(int width, int height, int cornerRadius, QWidget* parent = nullptr);

  // The sweep position, from -1 to 2 over one round.
  double sweep() const { return sweep_; }
  static constexpr int kPeriodMs = 1500;

  // For widgets that draw several boxes with one sweep: the sweep's timing,
  // and one box drawn at `box` with the sweep at `sweep`.
  static void setUpSweep(QVariantAnimation& animation);
  static void paintBox(QPainter& painter, const QRect& box, int cornerRadius, double sweep);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int radius_;
  double sweep_ = -1.0;
  QVariantAnimation animation_;
};
