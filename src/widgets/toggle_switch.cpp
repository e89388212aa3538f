/*
 * Draws the switch itself and makes each label passed to addLabel act as part of it. The event
 * filter turns a left press and release on the same label into a click of the switch. An
 * accessibility factory, installed once on first use, gives each marked label an interface that
 * names the switch as what it labels and offers the switch's toggle action. The label's buddy is
 * its only link to the switch, so every lookup reads the buddy, and a label whose buddy is not a
 * ToggleSwitch gets no relation or action.
 */
#include "widgets/toggle_switch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "theme/app_palette.h"

namespace {

// Dynamic property that marks a label for labelFactory; only labels given to addLabel carry it, so
// every other label keeps Qt's usual interface.
constexpr char kLabelProperty[] = "kaveronSwitchLabel";

// Null when the label has no buddy or its buddy is another kind of widget; every caller checks for
// that.
ToggleSwitch* switchOf(QLabel* label) { return qobject_cast<ToggleSwitch*>(label->buddy()); }

// A switch's label as assistive technology meets it: its text, the switch it
// labels, and the switch's "Toggle", as a click on the text gives.
class SwitchLabelAccessible : public QAccessibleWidget {
 public:
  explicit SwitchLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    // The name is read from the label each time, so changed label text reaches the reader.
    if (t == QAccessible::Name) return label()->text();
    return QAccessibleWidget::text(t);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    // The Labelled relation is added only when the requested mask includes it and the buddy is a
    // switch; all other relations come from the base unchanged.
    if (ToggleSwitch* toggle = switchOf(label()); toggle && (match & QAccessible::Labelled))
      found.append({QAccessible::queryAccessibleInterface(toggle), QAccessible::Labelled});
    return found;
  }
  QStringList actionNames() const override {
    ToggleSwitch* toggle = switchOf(label());
    // A disabled switch offers no action, in step with the event filter, which also ignores clicks
    // while disabled.
    return toggle && toggle->isEnabled() ? QStringList{toggleAction()} : QStringList();
  }
  void doAction(const QString& action) override {
    ToggleSwitch* toggle = switchOf(label());
    // An unknown action name, a missing switch or a disabled one does nothing.
    if (action == toggleAction() && toggle && toggle->isEnabled()) toggle->click();
  }

 private:
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// Returning null for any object that is not a marked label lets Qt fall back to its other
// factories and its built-in interfaces.
QAccessibleInterface* labelFactory(const QString&, QObject* object) {
  if (object && object->isWidgetType() && object->property(kLabelProperty).toBool())
    if (auto* label = qobject_cast<QLabel*>(object)) return new SwitchLabelAccessible(label);
  return nullptr;
}

}  // namespace

ToggleSwitch::ToggleSwitch(const QString& accessibleName, QWidget* parent) : QCheckBox(parent) {
  setAccessibleName(accessibleName);
  setCursor(Qt::PointingHandCursor);
  // Fixed at the 44 by 26 size hint, which the geometry in paintEvent is worked out for.
  setFixedSize(sizeHint());
  // Our own painting; the style sheet's check box rules do not apply.
  setStyleSheet(QStringLiteral("QCheckBox { background: transparent; }"));
}

void ToggleSwitch::addLabel(QLabel* label) {
  // A function-local static runs the installation once per process, however many labels are added.
  static const bool installed = [] {
    QAccessible::installFactory(labelFactory);
    return true;
  }();
  Q_UNUSED(installed);
  // Set before the query below so that the factory recognises the label when its interface is made
  // again.
  label->setProperty(kLabelProperty, true);
  // With a reader running, Qt made the label's plain interface when the label
  // joined its window; the next query makes ours.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
      made && !dynamic_cast<SwitchLabelAccessible*>(made))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  label->setBuddy(this);
  label->setCursor(Qt::PointingHandCursor);
  // The switch now sees this label's mouse events before the label does.
  label->installEventFilter(this);
}

bool ToggleSwitch::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  // Events of other objects, or of a label whose buddy is now another switch, go on to the base
  // filter untouched.
  if (!label || switchOf(label) != this) return QCheckBox::eventFilter(watched, event);
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
    return QCheckBox::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Returning false lets other buttons reach the label as usual.
  if (mouse->button() != Qt::LeftButton) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    // The press is swallowed and remembered; the switch toggles only on the release.
    pressedLabel_ = label;
    return true;
  }
  // Toggles only when the release ends on the label the press started on and inside its rectangle,
  // so dragging off cancels. Because pressedLabel_ is a QPointer, a label deleted in between reads
  // as null and never matches.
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
  // Insets of 1 px at the sides and 3 px at top and bottom: on the 44 by 26 widget the track is 42
  // by 20, from x 1 to 43.
  const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
  QColor fill = isChecked() ? AppPalette::primary : AppPalette::lineStrong;
  if (!isEnabled()) fill = AppPalette::withOpacity(fill, 0.45);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  // A 2 px margin on every side of the knob: 16 px on the 20 px track.
  const double d = track.height() - 4;
  // Checked: 2 px from the right end, 43 − 2 − 16 = 25; unchecked: 2 px from the left, x = 3.
  const double x = isChecked() ? track.right() - 2 - d : track.left() + 2;
  p.setBrush(AppPalette::white);
  p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}
