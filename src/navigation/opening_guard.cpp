#include "navigation/opening_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

#include <utility>

namespace {

quint64 doubleClickInterval() { return quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }

}  // namespace

// The one filter on the application: every live guard judges an event, and
// so does the second-press rule; then the event is recorded (the last press
// anywhere and the widget it went to, the buttons and keys down, the time of
// the latest mouse event), a dropped one too, so a key let go while a guard
// swallowed it is no longer taken for held. Spent guards go.
class OpeningGuard::Record : public QObject {
 public:
  // One per application object: it goes with the application, and a later
  // one (a command-line run's core application first, say) gets its own.
  static Record& instance() {
    static QPointer<Record> record;
    if (!record) {
      QCoreApplication* app = QCoreApplication::instance();
      record = new Record(app);
      app->installEventFilter(record);
    }
    return *record;
  }
  quint64 lastPress = 0;
  quint64 latestMouse = 0;
  Qt::MouseButtons buttons;
  QSet<int> keysDown;
  QList<QPointer<OpeningGuard>> guards;
  // The widget the last press that was let through went to, and whether it
  // was disabled or hidden since.
  QPointer<QWidget> pressTarget;
  bool targetChanged = false;
  bool droppingRelease = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // One event is seen once, by the widget it is delivered to first.
    if (!watched->isWidgetType()) return false;
    bool drop = false;
    for (const QPointer<OpeningGuard>& guard : std::as_const(guards))
      if (guard && guard->drops(watched, event)) drop = true;
    if (dropsSecondPress(watched, event)) drop = true;
    record(event);
    guards.removeIf([this](const QPointer<OpeningGuard>& guard) {
      if (guard && !guard->isSpent(*this)) return false;
      // Later: taking a child off a widget now would send events from inside this filter.
      if (guard) guard->deleteLater();
      return true;
    });
    return drop;
  }

 private:
  using QObject::QObject;

  // The second press of a double click, where the first one's widget moved
  // away or changed meanwhile, is dropped with its release.
  bool dropsSecondPress(QObject* watched, QEvent* event) {
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
        // The same press again, on its way up to a parent.
        if (at == lastPress && pressTarget && at != 0) return false;
        const bool second = lastPress != 0 && at >= lastPress && at - lastPress < doubleClickInterval();
        if (second && (!pressTarget || pressTarget != widget || targetChanged)) {
          droppingRelease = true;
          return true;
        }
        pressTarget = widget;
        targetChanged = false;
        return false;
      }
      case QEvent::MouseButtonRelease: return std::exchange(droppingRelease, false);
      case QEvent::EnabledChange:
      case QEvent::Hide:
        if (widget == pressTarget) targetChanged = true;
        return false;
      default: return false;
    }
  }

  void record(QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: lastPress = static_cast<QMouseEvent*>(event)->timestamp(); [[fallthrough]];
      case QEvent::MouseButtonRelease:
        latestMouse = static_cast<QMouseEvent*>(event)->timestamp();
        buttons = static_cast<QMouseEvent*>(event)->buttons();
        break;
      case QEvent::KeyPress: keysDown.insert(static_cast<QKeyEvent*>(event)->key()); break;
      case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) keysDown.remove(static_cast<QKeyEvent*>(event)->key());
        break;
      default: break;
    }
  }
};

// On record from the application's start: the press that opens the first
// page of all must be known when that page's guard is armed.
void startOpeningRecord() { OpeningGuard::Record::instance(); }

Q_COREAPP_STARTUP_FUNCTION(startOpeningRecord)

void OpeningGuard::arm(QWidget* page) {
  if (page && QCoreApplication::instance()) Record::instance().guards.append(new OpeningGuard(page));
}

OpeningGuard::OpeningGuard(QWidget* page) : QObject(page), page_(page) {
  const Record& record = Record::instance();
  openedAfter_ = record.lastPress;
  keysDown_ = record.keysDown;
}

bool OpeningGuard::inPage(QObject* watched) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && page_ && (widget == page_ || page_->isAncestorOf(widget));
}

bool OpeningGuard::isSpent(const Record& record) {
  if (!page_) return true;
  // A key let go anywhere is no longer held.
  keysDown_.intersect(record.keysDown);
  // Mouse time past the interval: no later press is the second click.
  const bool pressesOver = openedAfter_ == 0 || (record.latestMouse >= openedAfter_ &&
                                                 record.latestMouse - openedAfter_ >= doubleClickInterval());
  // With no button down, the next release follows a press the page sees.
  return pressesOver && record.buttons == Qt::NoButton && keysDown_.isEmpty();
}

bool OpeningGuard::drops(QObject* watched, QEvent* event) {
  if (!inPage(watched)) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
      if (openedAfter_ != 0 && at >= openedAfter_ && at - openedAfter_ < doubleClickInterval()) return true;
      pressSeen_ = true;
      return false;
    }
    case QEvent::MouseButtonRelease:
      // The release of the press that opened the page.
      return !pressSeen_;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!keysDown_.contains(key->key())) return false;
      if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) keysDown_.remove(key->key());
      return true;
    }
    default: return false;
  }
}
