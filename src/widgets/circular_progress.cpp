/*
 * Spins a 270-degree arc by advancing its start angle on a timer that runs only between show and
 * hide events.
 */
#include "widgets/circular_progress.h"

#include <QPainter>

#include "theme/app_palette.h"

CircularProgress::CircularProgress(int size, QColor colour, double strokeWidth, QWidget* parent)
    : QWidget(parent), size_(size), colour_(colour.isValid() ? colour : AppPalette::primary), stroke_(strokeWidth) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TranslucentBackground);
  timer_.setInterval(16);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // At 8 degrees every 16 ms, a full turn takes 45 ticks, about 0.72 s.
    angle_ = (angle_ + 8) % 360;
    update();
  });
}

void CircularProgress::setColour(const QColor& colour) {
  colour_ = colour;
  update();
}

void CircularProgress::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  timer_.start();
}

void CircularProgress::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

void CircularProgress::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour_, stroke_);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  // Half the stroke plus one pixel keeps the round caps inside the widget.
  const double inset = stroke_ / 2 + 1;
  const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  // A 270-degree arc whose start turns; Qt counts in sixteenths of a degree.
  painter.drawArc(box, -angle_ * 16, 270 * 16);
}
