/*
 * Paints a QFrame as a rounded box with a fill, an optional outline and optional shadows. Each
 * setter stores its value and calls update(). setShadows also records the room the shadows need as
 * inset_. paintEvent takes inset_ off every side, then draws the shadows, the fill and the outline
 * in that order.
 */
#include "widgets/rounded_box.h"

#include <QPainter>
#include <QPainterPath>

#include "theme/app_palette.h"

RoundedBox::RoundedBox(QColor fill, QColor outline, double radius, QWidget* parent)
    : QFrame(parent), fill_(fill), outline_(outline), radius_(radius) {
  setAttribute(Qt::WA_NoSystemBackground);
}

RoundedBox* RoundedBox::card(QWidget* parent, double radius) {
  return new RoundedBox(AppPalette::white, AppPalette::border, radius, parent);
}

void RoundedBox::setColours(QColor fill, QColor outline) {
  fill_ = fill;
  outline_ = outline;
  update();
}

void RoundedBox::setRadius(double radius) {
  radius_ = radius;
  update();
}

void RoundedBox::setPill(bool pill) {
  pill_ = pill;
  update();
}

void RoundedBox::setShadows(QList<BoxShadow> shadows) {
  shadows_ = std::move(shadows);
  inset_ = BoxShadows::extent(shadows_);
  update();
}

void RoundedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The extra half pixel puts the 1-pixel outline on pixel centres, so its line covers one pixel
  // row instead of straddling two.
  const QRectF box = QRectF(rect()).adjusted(inset_ + 0.5, inset_ + 0.5, -inset_ - 0.5, -inset_ - 0.5);
  const double r = pill_ ? box.height() / 2 : radius_;
  if (!shadows_.isEmpty()) BoxShadows::paint(painter, box, r, shadows_);
  QPainterPath path;
  path.addRoundedRect(box, r, r);
  painter.fillPath(path, fill_);
  if (outline_.isValid() && outline_.alpha() > 0) {
    painter.setPen(QPen(outline_, 1));
    painter.drawPath(path);
  }
}
