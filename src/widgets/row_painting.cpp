/*
 * Holds the helpers the list delegates use to paint rows. box and centred draw shapes and pixmaps,
 * and textWidth measures with the fractional advance rounded up. amountAtRight, fitted and
 * drawAmount place and shrink money so it is never elided, while drawElided shortens the text
 * beside it. Chip measures and paints an icon-and-text pill using box, centred and drawElided.
 */
#include "widgets/row_painting.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace RowPainting {

void box(QPainter* painter, const QRectF& rect, const QColor& fill, const QColor& outline, double radius) {
  const bool outlined = outline.isValid() && outline.alpha() > 0;
  QPainterPath path;
  // The path is inset by half a pixel only when outlined, so the stroke lands inside rect; an
  // unoutlined fill keeps the full rect.
  path.addRoundedRect(outlined ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect, radius, radius);
  painter->fillPath(path, fill);
  if (outlined) {
    // save and restore keep the caller's pen and brush for whatever it paints next.
    painter->save();
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
  }
}

void centred(QPainter* painter, const QRectF& rect, const QPixmap& pixmap) {
  const QSizeF size = pixmap.deviceIndependentSize();
  painter->drawPixmap(QPointF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2), pixmap);
}

int textWidth(const QFont& font, const QString& text) {
  return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

AmountLine amountAtRight(const QRect& line, const QFont& amountFont, const QString& amount, int gap) {
  // Example: an amount 90 wide on a line from x 0 to 299 with gap 8 gets x 210 to 299, and the
  // text gets x 0 to 201, a width of 202.
  const int width = std::min(textWidth(amountFont, amount), line.width());
  const QRect shown(line.right() + 1 - width, line.top(), width, line.height());
  const int rest = std::max(0, shown.left() - gap - line.left());
  return {QRect(line.left(), line.top(), rest, line.height()), shown};
}

QFont fitted(const QFont& font, const QString& text, int width) {
  const int needed = textWidth(font, text);
  // needed <= 0 covers an empty text, which never needs shrinking and would otherwise divide by
  // zero below.
  if (needed <= width || needed <= 0) return font;
  QFont smaller = font;
  // A font set in pixels reports a pointSizeF of -1, so its pixel size is scaled instead.
  const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
  // The advance grows nearly in step with the size; step down from that
  // guess until it fits, as rounding inside the font may want a little less.
  double next = size * std::max(0, width) / needed;
  // Example: 12 pt text 150 wide in 100 pixels is first tried at 8 pt. The loop makes at most
  // eight tries, each 3% below the last, and stops once the size reaches 1, so the result may
  // still be wider than width.
  for (int tries = 0; tries < 8; ++tries) {
    next = std::max(1.0, next);
    if (font.pointSizeF() > 0) smaller.setPointSizeF(next);
    else smaller.setPixelSize(std::max(1, int(next)));
    if (textWidth(smaller, text) <= width || next <= 1.0) break;
    next *= 0.97;
  }
  return smaller;
}

void drawAmount(QPainter* painter, const QRectF& rect, const QFont& font, int alignment, const QString& text) {
  painter->setFont(fitted(font, text, int(std::floor(rect.width()))));
  // Drawn unclipped: the rect was sized for the text, and a glyph's ink may
  // reach a fraction past its advance.
  painter->drawText(rect, alignment | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void drawElided(QPainter* painter, const QRectF& rect, const QFont& font, int alignment, const QString& text,
                Qt::TextElideMode mode) {
  painter->setFont(font);
  painter->drawText(rect, alignment | Qt::TextSingleLine,
                    QFontMetricsF(font).elidedText(text, mode, std::max(0.0, rect.width())));
}

QSize Chip::size(const QString& text) const {
  const QFontMetrics metrics(font);
  const QSize iconSize = icon.isNull() ? QSize() : icon.deviceIndependentSize().toSize();
  // The height is the taller of the text line and the icon, plus top and bottom padding. The width
  // adds the icon and its gap only when an icon is set.
  const int content = std::max(metrics.height(), iconSize.height());
  const int width = textWidth(font, text) + (icon.isNull() ? 0 : iconSize.width() + iconGap);
  return {width + padding.left() + padding.right(), content + padding.top() + padding.bottom()};
}

QRectF Chip::paint(QPainter* painter, QPointF at, const QString& text, const QColor& colour, const QColor& fill,
                   int maxWidth) const {
  QSizeF whole = size(text);
  if (maxWidth >= 0 && whole.width() > maxWidth) whole.setWidth(maxWidth);
  const QRectF chip(at, whole);
  box(painter, chip, fill, Qt::transparent, radius);
  QRectF inside = chip.marginsRemoved(QMarginsF(padding));
  if (!icon.isNull()) {
    const qreal iconWidth = icon.deviceIndependentSize().width();
    centred(painter, QRectF(inside.left(), inside.top(), iconWidth, inside.height()), icon);
    inside.setLeft(inside.left() + iconWidth + iconGap);
  }
  painter->save();
  painter->setPen(colour);
  drawElided(painter, inside, font, Qt::AlignLeft | Qt::AlignVCenter, text);
  painter->restore();
  return chip;
}

}  // namespace RowPainting
