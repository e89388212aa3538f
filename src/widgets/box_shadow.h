#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

// A drop shadow as the screens describe them: colour, offset and blur radius
// in logical pixels.
struct BoxShadow {
  QColor colour;
  QPointF offset;
  double blur = 0;
};

namespace BoxShadows {

// How far the shadows reach beyond the box on any side.
int extent(const QList<BoxShadow>& shadows);

// Paints the shadows of a rounded box at `box` (the box itself is not filled).
// Blurred images are cached by size, radius and shadow.
void paint(QPainter& painter, const QRectF& box, double radius, const QList<BoxShadow>& shadows);

// Drops the cached images of those shadows at the device pixel ratio `dpr`,
// for a box that is drawn once and never again (the splash's logo).
void forget(const QSizeF& box, double radius, const QList<BoxShadow>& shadows, qreal dpr);

// Blurs an ARGB32-premultiplied image in place (three box passes, close to a
// Gaussian of the given standard deviation).
void blur(QImage& image, double sigma);

}  // namespace BoxShadows
