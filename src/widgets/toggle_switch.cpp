#include "widgets/toggle_switch.h"

#include <QPainter>

#include "theme/app_palette.h"

ToggleSwitch::ToggleSwitch(const QString& accessibleName, QWidget* parent) : QCheckBox(parent) {
  setAccessibleName(accessibleName);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  // Our own painting; the style sheet's check box rules do not apply.
  setStyleSheet(QStringLiteral("QCheckBox { background: transparent; }"));
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
  QColor fill = isChecked() ? AppPalette::primary : AppPalette::lineStrong;
  if (!isEnabled()) fill = AppPalette::withOpacity(fill, 0.45);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  const double d = track.height() - 4;
  const double x = isChecked() ? track.right() - 2 - d : track.left() + 2;
  p.setBrush(AppPalette::white);
  p.drawEllipse(QRectF(x, track.top() + 2, d, d));
  if (hasFocus() && focusPolicy() != Qt::NoFocus) {
    p.setPen(QPen(AppPalette::withOpacity(AppPalette::primary, 0.45), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 1.5, -0.5, -1.5), track.height() / 2 + 1, track.height() / 2 + 1);
  }
}
