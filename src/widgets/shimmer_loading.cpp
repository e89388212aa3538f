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
  animation_.setStartValue(-1.0);
  animation_.setEndValue(2.0);
  animation_.setDuration(kPeriodMs);
  animation_.setEasingCurve(QEasingCurve::InOutSine);
  animation_.setLoopCount(-1);  // from the start each round, never backwards
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    sweep_ = value.toDouble();
    update();  // only this box
  });
  animation_.start();
}

void ShimmerLoading::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Alignment -1 is the left edge and 1 the right edge of the box.
  auto x = [this](double alignment) { return (alignment + 1.0) / 2.0 * width(); };
  QLinearGradient gradient(x(sweep_ - 1.0), height() / 2.0, x(sweep_), height() / 2.0);
  gradient.setColorAt(0.0, AppPalette::border);
  gradient.setColorAt(0.5, AppPalette::softSurface);
  gradient.setColorAt(1.0, AppPalette::border);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(path, gradient);
}
