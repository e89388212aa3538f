#include "widgets/toggle_switch.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "theme/app_palette.h"

ToggleSwitch::ToggleSwitch(const QString& accessibleName, QWidget* parent) : QCheckBox(parent) {
  setAccessibleName(accessibleName);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  // Our own painting; the style sheet's check box rules do not apply.
  setStyleSheet(QStringLiteral("QCheckBox { background: transparent; }"));
}

void ToggleSwitch::addLabel(QLabel* label) {
  label->setBuddy(this);
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(this);
}

bool ToggleSwitch::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  if (!label || label->buddy() != this) return QCheckBox::eventFilter(watched, event);
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
    return QCheckBox::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    pressedLabel_ = label;
    return true;
  }
  const bool ends = pressedLabel_ == label && label->rect().contains(mouse->position().toPoint());
  pressedLabel_ = nullptr;
  if (ends && isEnabled()) {
    setFocus(Qt::MouseFocusReason);
    click();
  }
  return true;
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
}
