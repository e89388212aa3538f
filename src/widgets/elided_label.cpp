#include "widgets/elided_label.h"

#include <QFontMetricsF>
#include <QPainter>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // An Ignored horizontal policy lets a layout give the label less width than its text needs; the
  // paint event then elides.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setWordWrap(false);
}

// Zero minimum width at the height of one line, so the label can shrink to nothing across.
QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QString ElidedLabel::shownText() const {
  // Measured as painted: the integer metrics would elide a text that fits.
  return QFontMetricsF(font()).elidedText(text(), mode_, contentsRect().width());
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
  mode_ = mode;
  update();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  p.setFont(font());
  p.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, shownText());
}
