/*
 * Paints blurred drop shadows of rounded boxes. For each shadow it fills the box shape into a
 * transparent image padded by three standard deviations, blurs it with three rounds of horizontal
 * and vertical box averages, and draws it shifted by the shadow's offset. The blurred pixmap is
 * cached in QPixmapCache under a key of box size, radius, colour, blur and device pixel ratio.
 * Position and offset are left out of the key because they only move the finished pixmap. forget
 * drops those entries.
 */
#include "widgets/box_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The blur radius of a shadow as a standard deviation (the usual
// convention for box shadows).
double sigmaOf(double blur) { return blur > 0 ? blur * 0.57735 + 0.5 : 0; }

// One sliding-window average per row (horizontal) or per column, over each of the four 8-bit
// channels of a pixel separately. Reads beyond either end are clamped, so the edge pixel repeats.
// With r = 1 and channel values 0, 3, 6, the first sum is at(-1)+at(0)+at(1) = 0+0+3 = 3, giving
// 1. Sliding adds at(2) = 6 and drops at(-1) = 0, so the sum is 9, giving 3.
void boxPass(std::vector<uint32_t>& src, std::vector<uint32_t>& dst, int width, int height, int r, bool horizontal) {
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  const int window = 2 * r + 1;
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) -> uint32_t& {
      i = std::clamp(i, 0, length - 1);
      return horizontal ? src[static_cast<size_t>(line) * width + i] : src[static_cast<size_t>(i) * width + line];
    };
    // Every channel is averaged with the same weights, so a premultiplied colour channel that was
    // no more than its alpha stays no more than it.
    int sum[4] = {0, 0, 0, 0};
    for (int i = -r; i <= r; ++i) {
      const uint32_t v = at(i);
      for (int ch = 0; ch < 4; ++ch) sum[ch] += (v >> (ch * 8)) & 0xFF;
    }
    for (int i = 0; i < length; ++i) {
      uint32_t out = 0;
      for (int ch = 0; ch < 4; ++ch) out |= static_cast<uint32_t>(sum[ch] / window) << (ch * 8);
      (horizontal ? dst[static_cast<size_t>(line) * width + i] : dst[static_cast<size_t>(i) * width + line]) = out;
      // The window moves one step: the pixel entering at i+r+1 is added and the one leaving at i-r
      // is taken off. Each output costs the same whatever r is.
      const uint32_t add = at(i + r + 1);
      const uint32_t sub = at(i - r);
      for (int ch = 0; ch < 4; ++ch)
        sum[ch] += static_cast<int>((add >> (ch * 8)) & 0xFF) - static_cast<int>((sub >> (ch * 8)) & 0xFF);
    }
  }
}

}  // namespace

namespace BoxShadows {

// Takes the furthest reach over all shadows: three standard deviations of blur plus the larger of
// the offset's two components. A shadow with a standard deviation of 2 and offset (0, 4) reaches 6
// + 4 = 10 pixels.
int extent(const QList<BoxShadow>& shadows) {
  double reach = 0;
  for (const auto& s : shadows) {
    reach = std::max(reach, 3 * sigmaOf(s.blur) + std::max(std::abs(s.offset.x()), std::abs(s.offset.y())));
  }
  return static_cast<int>(std::ceil(reach));
}

void blur(QImage& image, double sigma) {
  if (sigma <= 0 || image.isNull()) return;
  // Half-width of the box window for the given sigma, at least 1. For sigma 4: sqrt(65) is about
  // 8.06, halved about 4.03, so r = 4 and the window is 9 pixels wide.
  const int r = std::max(1, static_cast<int>(std::round(std::sqrt(4.0 * sigma * sigma + 1.0) / 2.0)));
  const int w = image.width();
  const int h = image.height();
  std::vector<uint32_t> a(static_cast<size_t>(w) * h);
  std::vector<uint32_t> b(a.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(image.constScanLine(y)), w, &a[static_cast<size_t>(y) * w]);
  // Each round goes a to b horizontally, then b back to a vertically, so after three rounds the
  // result is in a.
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(a, b, w, h, r, true);
    boxPass(b, a, w, h, r, false);
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(&a[static_cast<size_t>(y) * w], w, reinterpret_cast<uint32_t*>(image.scanLine(y)));
}

namespace {

// The box's position and the shadow's offset are not in the key: boxes of the same shape share one
// blurred pixmap wherever they are drawn.
QString cacheKey(const QSizeF& box, double radius, const BoxShadow& shadow, qreal dpr) {
  return QStringLiteral("shadow:%1x%2:%3:%4:%5:%6")
      .arg(box.width())
      .arg(box.height())
      .arg(radius)
      .arg(shadow.colour.rgba())
      .arg(shadow.blur)
      .arg(dpr);
}

}  // namespace

void forget(const QSizeF& box, double radius, const QList<BoxShadow>& shadows, qreal dpr) {
  // Needs the same dpr that paint used, or the keys will not match.
  for (const auto& shadow : shadows) QPixmapCache::remove(cacheKey(box, radius, shadow, dpr));
}

void paint(QPainter& painter, const QRectF& box, double radius, const QList<BoxShadow>& shadows) {
  // Without a paint device the ratio is taken as 1.
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  for (const auto& shadow : shadows) {
    const double sigma = sigmaOf(shadow.blur);
    // The pad leaves room on every side for the blur to fade out within the image.
    const int pad = static_cast<int>(std::ceil(3 * sigma));
    const QString key = cacheKey(box.size(), radius, shadow, dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
      const QSize logical(static_cast<int>(std::ceil(box.width())) + 2 * pad,
                          static_cast<int>(std::ceil(box.height())) + 2 * pad);
      // The image is in device pixels, so the shadow stays sharp on high-density screens.
      QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      {
        // This painter is scoped so that it ends before blur reads the pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        path.addRoundedRect(QRectF(pad, pad, box.width(), box.height()), radius, radius);
        p.fillPath(path, shadow.colour);
      }
      // Sigma is scaled by dpr because the blur works in device pixels, not logical ones.
      blur(image, sigma * dpr);
      pixmap = QPixmap::fromImage(image);
      // With the ratio set, the pixmap draws at its logical size.
      pixmap.setDevicePixelRatio(dpr);
      QPixmapCache::insert(key, pixmap);
    }
    // Moves back by the pad, so the box shape lands on box, then adds the shadow's offset.
    painter.drawPixmap(QPointF(box.x() - pad + shadow.offset.x(), box.y() - pad + shadow.offset.y()), pixmap);
  }
}

}  // namespace BoxShadows
