#include "navigation/snack_bar_clearance.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "navigation/navigator.h"

namespace {

// Few widgets are ever marked (one or two per page), so a list beats asking
// the whole window for its children on every placement, which a sliding bar
// would do for each frame.
QList<QPointer<QWidget>>& marked() {
  static QList<QPointer<QWidget>> widgets;
  return widgets;
}

// Places the bar on screen again when the widget it keeps clear of changes.
class Watcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        if (Navigator* nav = Navigator::of(qobject_cast<QWidget*>(watched))) nav->snackBars().relayout();
        break;
      default: break;
    }
    return false;
  }
};

}  // namespace

namespace SnackBarClearance {

void keepClear(QWidget* widget) {
  if (!widget) return;
  QList<QPointer<QWidget>>& widgets = marked();
  widgets.removeAll(nullptr);
  if (widgets.contains(widget)) return;
  widgets.append(widget);
  widget->installEventFilter(new Watcher(widget));
}

int lowestFreeY(const QWidget* window) {
  int lowest = window->height();
  for (const QPointer<QWidget>& widget : std::as_const(marked())) {
    if (!widget || !widget->isVisible() || !window->isAncestorOf(widget)) continue;
    lowest = std::min(lowest, widget->mapTo(window, QPoint(0, 0)).y());
  }
  return lowest;
}

}  // namespace SnackBarClearance
