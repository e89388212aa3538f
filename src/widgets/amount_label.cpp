/*
 * Lays out an amount at its full painted width and draws it whole. The size hints come from
 * RowPainting's text width plus margins, while painting and shownFont both shrink the font through
 * RowPainting to the width actually given.
 */
#include "widgets/amount_label.h"

#include <QPainter>

#include "widgets/row_painting.h"

AmountLabel::AmountLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize AmountLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  // Only the width is measured, with margin() counted on both sides; the height stays QLabel's
  // own.
  return {RowPainting::textWidth(font(), text()) + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height()};
}

QSize AmountLabel::minimumSizeHint() const { return sizeHint(); }

QFont AmountLabel::shownFont() const {
  return RowPainting::fitted(font(), text(), contentsRect().width() - 2 * margin());
}

void AmountLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  const int inset = margin();
  RowPainting::drawAmount(&p, contentsRect().adjusted(inset, inset, -inset, -inset), font(),
                          static_cast<int>(alignment()), text());
}
