/*
 * Renders named SVG icons from the compiled-in resources as tinted pixmaps and caches them. pixmap
 * rasterises at size times the pixel ratio, recolours every drawn pixel, and stores the result in
 * QPixmapCache under a key of name, colour, size and ratio. icon bundles the 1x and 2x renderings.
 */
#include "theme/app_icons.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {
QString pathOf(const QString& name) { return QStringLiteral(":/assets/icons/%1.svg").arg(name); }
}  // namespace

namespace AppIcons {

bool exists(const QString& name) { return QFile::exists(pathOf(name)); }

QPixmap pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio) {
  // Every input is part of the key, so the same name in another colour, size or ratio becomes a
  // separate cache entry.
  const QString key = QStringLiteral("icon:%1:%2:%3:%4").arg(name).arg(colour.rgba()).arg(size).arg(devicePixelRatio);
  QPixmap cached;
  if (QPixmapCache::find(key, &cached)) return cached;

  // For example, size 24 at ratio 1.5 gives 36 device pixels; qMax keeps a zero size at one pixel.
  const int pixels = qMax(1, qRound(size * devicePixelRatio));
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(pathOf(name));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A missing file leaves the image transparent, so SourceIn fills nothing and the icon comes
    // out blank rather than as a coloured square.
    if (renderer.isValid()) renderer.render(&painter);
    // The drawings are black; keep their shape, take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
  }
  QPixmap result = QPixmap::fromImage(image);
  result.setDevicePixelRatio(devicePixelRatio);
  QPixmapCache::insert(key, result);
  return result;
}

QIcon icon(const QString& name, const QColor& colour, int size) {
  QIcon result;
  result.addPixmap(pixmap(name, colour, size, 1.0));
  result.addPixmap(pixmap(name, colour, size, 2.0));
  return result;
}

}  // namespace AppIcons
