/*
 * Draws a navigation button in one of two shapes and keeps its geometry, badge and accessibility
 * in step with that shape and its selection. indicatorRect() places the selection pill, iconRect()
 * centres the icon on it, and placeBadge() pins the badge to the icon, so painting, resizing and
 * badge updates all work from the same rectangles. setSelected() repaints and tells assistive
 * technology about the change. The first constructor call installs an accessibility factory that
 * makes each destination a page tab with a selected state.
 */
#include "widgets/nav_destination.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QPainter>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/count_badge.h"

namespace {

// A destination is a tab to assistive technology: role "page tab", and the
// selected one says so (a plain button has no selected state).
class NavDestinationAccessible : public QAccessibleWidget {
 public:
  explicit NavDestinationAccessible(NavDestination* destination)
      : QAccessibleWidget(destination, QAccessible::PageTab) {}

  // Takes the base widget state and adds selectable on every destination, with selected read live
  // from isSelected(), so a screen reader can tell which tab is current.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    s.selected = destination()->isSelected();
    return s;
  }
  QString text(QAccessible::Text t) const override {
    // The constructor sets the accessible name to the label, so a destination is read by its label
    // unless someone replaces the name later.
    if (t == QAccessible::Name) return destination()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  // Press is the only action offered, and doing it calls click(), so it emits clicked just as a
  // mouse click would.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) destination()->click();
  }

 private:
  // The static_cast holds because the factory builds this interface only for objects whose class
  // key is NavDestination.
  NavDestination* destination() const { return static_cast<NavDestination*>(widget()); }
};

// Qt passes each installed factory the object's class name; returning null for anything else lets
// the default interfaces apply.
QAccessibleInterface* accessibleFactory(const QString& key, QObject* object) {
  if (key == QLatin1String("NavDestination") && object && object->isWidgetType())
    return new NavDestinationAccessible(static_cast<NavDestination*>(object));
  return nullptr;
}

// Icon side in pixels for both shapes, used for the pixmap and for the icon rectangle that the
// badge is placed from.
constexpr int kIcon = 24;
// The stacked shape's content (indicator and label), centred in a taller destination.
constexpr QSize kStacked(72, 60);
// The stacked label is always 11 pt demi-bold, whatever the selection.
QFont labelFont(bool) { return AppTheme::font(11, QFont::DemiBold); }
// In the extended shape only the weight follows the selection: demi-bold when selected, medium
// otherwise.
QFont extendedFont(bool selected) { return AppTheme::font(14, selected ? QFont::DemiBold : QFont::Medium); }
}  // namespace

NavDestination::NavDestination(const QString& iconName, const QString& label, Shape shape, QWidget* parent)
    : QAbstractButton(parent), iconName_(iconName), shape_(shape) {
  // A function-local static runs its initialiser once per process, so the factory is installed a
  // single time however many destinations are built.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  // Tab can reach the destination from the keyboard, but a mouse click does not take focus.
  setFocusPolicy(Qt::TabFocus);
  // Without WA_Hover, entering or leaving the widget would not repaint it, and the hover tint in
  // paintEvent would lag behind the mouse.
  setAttribute(Qt::WA_Hover);
}

void NavDestination::setSelected(bool selected) {
  // Returning early on no change avoids a needless repaint and a duplicate accessibility event.
  if (selected_ == selected) return;
  selected_ = selected;
  update();
  QAccessible::State changed;
  // Only the selected flag is marked as changed; the new value is read back through state().
  changed.selected = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

// The badge is made with the first count to show: most destinations never get one.
void NavDestination::setBadgeCount(int count) {
  // The badge is created lazily, and a count below 1 while no badge exists does nothing. Once the
  // badge exists, every later count, 0 included, is handed to it.
  if (!badge_) {
    if (count < 1) return;
    badge_ = new CountBadge(this);
  }
  badge_->setCount(count);
  placeBadge();
}

// Empty when there is no badge or the badge is hidden relative to this widget; isVisibleTo ignores
// whether the destination itself is on screen.
QString NavDestination::badgeText() const { return badge_ && badge_->isVisibleTo(this) ? badge_->text() : QString(); }

QSize NavDestination::sizeHint() const {
  if (shape_ == Shape::Extended) return {180, 48};
  return kStacked;
}

QRect NavDestination::indicatorRect() const {
  if (shape_ == Shape::Extended) return rect().adjusted(0, 2, 0, -2);
  const int w = 56, h = 32;
  // Stacked: a 56×32 pill centred across, placed 4 px into a 60-high block that is centred down.
  // For example, at 72×80: x=(72−56)/2=8, y=(80−60)/2+4=14. If the widget is shorter than 60, qMax
  // keeps y at 4.
  return {(width() - w) / 2, qMax(0, (height() - kStacked.height()) / 2) + 4, w, h};
}

QRect NavDestination::iconRect() const {
  if (shape_ == Shape::Extended) return {16, (height() - kIcon) / 2, kIcon, kIcon};
  const QRect ind = indicatorRect();
  // QRect::center rounds down, and the +1 offsets that. With the pill at x 8..63 and y 14..45, its
  // centre is (35,29), so the icon sits at (24,18), spanning 24..47 across: centre 35.5, the same
  // as the pill's.
  return {ind.center().x() - kIcon / 2 + 1, ind.center().y() - kIcon / 2 + 1, kIcon, kIcon};
}

void NavDestination::placeBadge() {
  if (!badge_) return;
  const QRect icon = iconRect();
  const QSize size = badge_->sizeHint();
  // The badge's top-left is 6 px inside the icon's right edge and 6 px above its top, so it
  // overlaps the icon's top-right corner. raise() keeps it above sibling widgets.
  badge_->setGeometry(icon.right() - 6, icon.top() - 6, size.width(), size.height());
  badge_->raise();
}

void NavDestination::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  // The icon rectangle depends on the widget size, so the badge must be moved again after every
  // resize.
  placeBadge();
}

void NavDestination::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // One colour serves both the icon tint and the label pen.
  const QColor colour = selected_ ? AppPalette::primary : AppPalette::faint;
  if (selected_) {
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::primaryTint);
    const QRectF ind = indicatorRect();
    // The extended shape uses a fixed 14 px radius; the stacked pill uses half its height (16),
    // which makes fully round ends.
    const double radius = shape_ == Shape::Extended ? 14 : ind.height() / 2;
    p.drawRoundedRect(ind, radius, radius);
  } else if (underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::withOpacity(AppPalette::softSurface, 0.8));
    const QRectF ind = indicatorRect();
    const double radius = shape_ == Shape::Extended ? 14 : ind.height() / 2;
    p.drawRoundedRect(ind, radius, radius);
  }
  const QRect icon = iconRect();
  p.drawPixmap(icon, AppIcons::pixmap(iconName_, colour, kIcon));
  p.setPen(colour);
  if (shape_ == Shape::Extended) {
    p.setFont(extendedFont(selected_));
    // The text starts 14 px right of the icon and stops 12 px before the right edge: width −
    // (icon.right + 14) − 12.
    const QRect textRect(icon.right() + 14, 0, width() - icon.right() - 26, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, textRect.width()));
  } else {
    p.setFont(labelFont(selected_));
    const QRect ind = indicatorRect();
    // The stacked label is a band 18 px high, 3 px below the pill with 2 px side margins, elided
    // at the right when too long.
    const QRect textRect(2, ind.bottom() + 3, width() - 4, 18);
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, textRect.width()));
  }
}
