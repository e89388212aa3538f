/*
 * Draws a two-line focus ring, primary outside and white inside, over focused controls, in place
 * of the style's own focus rectangle. install puts a FocusRing proxy over a base style and makes
 * it an application-wide event filter. On each Paint event of a widget that shows() approves, the
 * filter lets the widget paint first by resending the event, then strokes the ring on top. The
 * corner radius comes from the widget's focusRingRadius property when it is set, or else from its
 * kind.
 */
#include "theme/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "theme/app_palette.h"

namespace {

// Dynamic property names: request and setRadius write them, and shows and paint read them.
const char* const kRequested = "focusRingRequested";
const char* const kRadius = "focusRingRadius";

double kindRadius(const QWidget* widget) {
  const double half = widget->height() / 2.0;
  // Tool buttons and check boxes are rounded to half their height, capped at 18, so a 36-high tool
  // button gets a full circle.
  if (qobject_cast<const QToolButton*>(widget) || qobject_cast<const QCheckBox*>(widget)) return std::min(half, 18.0);
  if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
    // An icon alone (a sheet's close button) stands in a circle.
    if (push->text().isEmpty() && !push->icon().isNull()) return std::min(widget->width(), widget->height()) / 2.0;
    const QString variant = widget->property("variant").toString();
    if (variant == QLatin1String("chip") || variant == QLatin1String("text")) return std::min(half, 10.0);
  }
  // Any other control takes the 14-pixel button radius; a 52-high filled button gets 14, since
  // half its height is 26.
  return std::min(half, 14.0);
}

}  // namespace

FocusRing::FocusRing(QStyle* base) : QProxyStyle(base) {}

void FocusRing::install(QApplication& app, QStyle* base) {
  auto* ring = new FocusRing(base);
  // The application owns its style and deletes the one it replaces; that
  // one's filter goes with it.
  app.setStyle(ring);
  app.installEventFilter(ring);
}

void FocusRing::request(QWidget* widget) { widget->setProperty(kRequested, true); }

void FocusRing::setRadius(QWidget* widget, double radius) { widget->setProperty(kRadius, radius); }

bool FocusRing::shows(const QWidget* widget) {
  // Only keyboard-focusable widgets qualify. Buttons always show the ring; other widgets show it
  // only after request().
  if (!widget->hasFocus() || !(widget->focusPolicy() & Qt::TabFocus)) return false;
  return qobject_cast<const QAbstractButton*>(widget) || widget->property(kRequested).toBool();
}

void FocusRing::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  // Drawing nothing for this element keeps the base style's own focus frame off, so only one ring
  // shows.
  if (element == PE_FrameFocusRect) return;
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  // The resent Paint event comes back through this filter; painting_ lets it pass through instead
  // of being caught again in an endless loop.
  if (event->type() != QEvent::Paint || watched == painting_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!shows(widget)) return false;
  // The control paints itself first (through every other filter on it), then
  // the ring goes on top of what it drew.
  painting_ = widget;
  QCoreApplication::sendEvent(widget, event);
  painting_ = nullptr;
  paint(widget);
  // Returning true stops the original event, which the widget has already handled through the
  // resend.
  return true;
}

void FocusRing::paint(QWidget* widget) {
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  const QVariant asked = widget->property(kRadius);
  const double radius = asked.isValid() ? asked.toDouble() : kindRadius(widget);
  const double half = kWidth / 2;
  // A pen is centred on its path, so insetting by half the width keeps the whole stroke inside the
  // widget. The radius shrinks by the same amount so the arc follows the widget's corner.
  const QRectF outer = QRectF(widget->rect()).adjusted(half, half, -half, -half);
  p.setPen(QPen(AppPalette::primary, kWidth));
  p.drawRoundedRect(outer, std::max(0.0, radius - half), std::max(0.0, radius - half));
  // The white line is 1.5 wide and centred 0.75 beyond the primary stroke's inner edge, so its
  // outer edge touches that edge exactly.
  const double inset = kWidth / 2 + 0.75;
  p.setPen(QPen(AppPalette::white, 1.5));
  p.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - half - inset),
                    std::max(0.0, radius - half - inset));
}
