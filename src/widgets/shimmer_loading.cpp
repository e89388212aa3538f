/*
 * Draws an animated placeholder: a looping QVariantAnimation moves a sweep value from -1 to 2, and
 * each change stores the value and repaints. paintBox fills a rounded box with a gradient whose
 * light middle follows the sweep. paintBox and setUpSweep are static, so other widgets can drive
 * several boxes from one animation.
 */
#include "widgets/shimmer_loading.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "theme/app_palette.h"

ShimmerLoading::ShimmerLoading(int width, int height, int cornerRadius, QWidget* parent)
    : QWidget(parent), radius_(cornerRadius) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  if (width > 0) {
    setFixedSize(width, height);
  } else {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  setUpSweep(animation_);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    sweep_ = value.toDouble();
    update();  // only this box
  });
  animation_.start();
}

void ShimmerLoading::setUpSweep(QVariantAnimation& animation) {
  animation.setStartValue(-1.0);
  animation.setEndValue(2.0);
  animation.setDuration(kPeriodMs);
  animation.setEasingCurve(QEasingCurve::InOutSine);
  animation.setLoopCount(-1);  // from the start each round, never backwards
}

void ShimmerLoading::paintBox(QPainter& painter, const QRect& box, int cornerRadius, double sweep) {
  // Alignment -1 is the left edge and 1 the right edge of the box.
  auto x = [&box](double alignment) { return box.left() + (alignment + 1.0) / 2.0 * box.width(); };
  const double middle = box.top() + box.height() / 2.0;
  // The gradient spans one box width and ends at the sweep. At sweep -1 it runs from -2 to -1,
  // wholly left of the box; at 2 it runs from 1 to 2, wholly right. Between these, the light
  // centre at sweep - 0.5 crosses the box.
  QLinearGradient gradient(x(sweep - 1.0), middle, x(sweep), middle);
  gradient.setColorAt(0.0, AppPalette::border);
  gradient.setColorAt(0.5, AppPalette::softSurface);
  gradient.setColorAt(1.0, AppPalette::border);
  QPainterPath path;
  path.addRoundedRect(QRectF(box), cornerRadius, cornerRadius);
  painter.fillPath(path, gradient);
}

void ShimmerLoading::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintBox(painter, rect(), radius_, sweep_);
}
