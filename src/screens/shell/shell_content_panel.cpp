/*
 * Holds one content widget. Without rounding it fills the panel. With rounding it is set inside
 * the 1 px painted border and masked to a rounded shape, so its corners do not cover the outline.
 * The geometry and the mask are recomputed on every resize, content change and mode change.
 */
#include "screens/shell/shell_content_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "theme/app_palette.h"

namespace {

constexpr int kPanelRadius = 22;

}  // namespace

ShellContentPanel::ShellContentPanel(QWidget* parent) : QWidget(parent) {}

void ShellContentPanel::setRounded(bool rounded) {
  rounded_ = rounded;
  placeContent();
  update();
}

void ShellContentPanel::setContent(QWidget* content) {
  content_ = content;
  content_->setParent(this);
  placeContent();
}

void ShellContentPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeContent();
}

void ShellContentPanel::paintEvent(QPaintEvent*) {
  // Unrounded, nothing is painted here; the content covers the whole panel.
  if (!rounded_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(AppPalette::border, 1));
  p.setBrush(AppPalette::page);
  // The half-pixel inset puts the 1 px pen fully inside the widget, so no edge of the outline is
  // clipped.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
}

void ShellContentPanel::placeContent() {
  if (!content_) return;
  if (!rounded_) {
    content_->setGeometry(rect());
    content_->clearMask();
    return;
  }
  // Inside the border line, clipped to the inner radius.
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  content_->setGeometry(inner);
  QPainterPath path;
  // The radius is one less than the outline's, which matches the border's inner edge.
  path.addRoundedRect(QRectF(0, 0, inner.width(), inner.height()), kPanelRadius - 1, kPanelRadius - 1);
  content_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
