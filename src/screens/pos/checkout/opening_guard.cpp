#include "screens/pos/checkout/opening_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>

namespace {

// What the guards compare with: the last press anywhere and the keys down.
class InputRecord : public QObject {
 public:
  static InputRecord& instance() {
    static InputRecord* record = [] {
      auto* r = new InputRecord(qApp);
      qApp->installEventFilter(r);
      return r;
    }();
    return *record;
  }
  quint64 lastPress = 0;
  QSet<int> keysDown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // One event is seen once, by the widget it is delivered to first.
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        lastPress = static_cast<QMouseEvent*>(event)->timestamp();
        break;
      case QEvent::KeyPress:
        keysDown.insert(static_cast<QKeyEvent*>(event)->key());
        break;
      case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) keysDown.remove(static_cast<QKeyEvent*>(event)->key());
        break;
      default:
        break;
    }
    return false;
  }

 private:
  using QObject::QObject;
};

// On record from the application's start: the press that opens the first
// page of all must be known when that page's guard is armed.
void startInputRecord() { InputRecord::instance(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startInputRecord)

void OpeningGuard::arm(QWidget* page) {
  if (page && qApp) new OpeningGuard(page);
}

OpeningGuard::OpeningGuard(QWidget* page) : QObject(page), page_(page) {
  InputRecord& record = InputRecord::instance();
  openedAfter_ = record.lastPress;
  keysDown_ = record.keysDown;
  // After the record, so the record has seen an event before a guard judges it.
  qApp->installEventFilter(this);
}

bool OpeningGuard::inPage(QObject* watched) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && page_ && (widget == page_ || page_->isAncestorOf(widget));
}

bool OpeningGuard::eventFilter(QObject* watched, QEvent* event) {
  if (!inPage(watched)) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
      const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      if (openedAfter_ != 0 && at >= openedAfter_ && at - openedAfter_ < interval) return true;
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
    default:
      return false;
  }
}
