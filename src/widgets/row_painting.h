#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// What the painted rows of the lists draw alike, matching the widgets they
// stand in for: a rounded box as RoundedBox paints it, and a chip (an
// optional icon and a text on a rounded tint) as the badge and chip labels
// lay it out.
namespace RowPainting {

// `rect` filled and, when `outline` is visible, outlined one pixel wide on
// the half-pixel inside its edge, corners of `radius`.
void box(QPainter* painter, const QRectF& rect, const QColor& fill, const QColor& outline, double radius);

// A pixmap centred in `rect`, at its logical size.
void centred(QPainter* painter, const QRectF& rect, const QPixmap& pixmap);

struct Chip {
  QFont font;
  QMargins padding;
  double radius = 8;
  // Drawn before the text, `iconGap` from it, when set.
  QPixmap icon;
  int iconGap = 0;

  QSize size(const QString& text) const;
  // Paints the chip with its top-left corner at `at`; returns where it went.
  QRectF paint(QPainter* painter, QPointF at, const QString& text, const QColor& colour, const QColor& fill) const;
};

}  // namespace RowPainting
