#include "widgets/row_painting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace RowPainting {

void box(QPainter* painter, const QRectF& rect, const QColor& fill, const QColor& outline, double radius) {
  const bool outlined = outline.isValid() && outline.alpha() > 0;
  QPainterPath path;
  path.addRoundedRect(outlined ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect, radius, radius);
  painter->fillPath(path, fill);
  if (outlined) {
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

QSize Chip::size(const QString& text) const {
  const QFontMetrics metrics(font);
  const QSize iconSize = icon.isNull() ? QSize() : icon.deviceIndependentSize().toSize();
  const int content = std::max(metrics.height(), iconSize.height());
  const int width = metrics.horizontalAdvance(text) + (icon.isNull() ? 0 : iconSize.width() + iconGap);
  return {width + padding.left() + padding.right(), content + padding.top() + padding.bottom()};
}

QRectF Chip::paint(QPainter* painter, QPointF at, const QString& text, const QColor& colour, const QColor& fill) const {
  const QRectF chip(at, size(text));
  box(painter, chip, fill, Qt::transparent, radius);
  QRectF inside = chip.marginsRemoved(QMarginsF(padding));
  if (!icon.isNull()) {
    const qreal iconWidth = icon.deviceIndependentSize().width();
    centred(painter, QRectF(inside.left(), inside.top(), iconWidth, inside.height()), icon);
    inside.setLeft(inside.left() + iconWidth + iconGap);
  }
  painter->save();
  painter->setFont(font);
  painter->setPen(colour);
  painter->drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, text);
  painter->restore();
  return chip;
}

}  // namespace RowPainting
