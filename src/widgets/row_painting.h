#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QRectF>
#include <QRect>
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

// The width `text` takes as the painter draws it in `font`: its fractional
// advance rounded up. The integer metrics round, and a box sized by them is
// a fraction too narrow for the text it was measured for: elided to it, the
// text loses its last characters.
int textWidth(const QFont& font, const QString& text);

// Money is never elided. A line that holds an amount at its right end and a
// text before it gives the amount the width it takes, and the text (which
// yields: see `drawElided`) what is left after `gap`. An amount wider than the
// whole line gets the whole line (and is drawn smaller by `drawAmount`).
struct AmountLine {
  QRect text;
  QRect amount;
};
AmountLine amountAtRight(const QRect& line, const QFont& amountFont, const QString& amount, int gap);

// `font` at the largest size, down from its own, at which `text` fits
// `width`; `font` itself when it fits already.
QFont fitted(const QFont& font, const QString& text, int width);

// Draws an amount whole on one line in `rect`: in `font` when it fits, else
// in `fitted`. Never cut, never elided.
void drawAmount(QPainter* painter, const QRectF& rect, const QFont& font, int alignment, const QString& text);

// Draws a text that yields on one line in `rect`, ending in an ellipsis
// where it does not fit (`mode` says where the ellipsis goes: an invoice
// keeps the tail that tells it apart from the next).
void drawElided(QPainter* painter, const QRectF& rect, const QFont& font, int alignment, const QString& text,
                Qt::TextElideMode mode = Qt::ElideRight);

struct Chip {
  QFont font;
  QMargins padding;
  double radius = 8;
  // Drawn before the text, `iconGap` from it, when set.
  QPixmap icon;
  int iconGap = 0;

  QSize size(const QString& text) const;
  // Paints the chip with its top-left corner at `at`; returns where it went.
  // A chip wider than `maxWidth` (when given) is cut to it, its text elided.
  QRectF paint(QPainter* painter, QPointF at, const QString& text, const QColor& colour, const QColor& fill,
               int maxWidth = -1) const;
};

}  // namespace RowPainting
