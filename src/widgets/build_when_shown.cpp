#include "widgets/build_when_shown.h"

#include <QEvent>
#include <QWidget>

BuildWhenShown::BuildWhenShown(QWidget* widget, std::function<void()> build)
    : QObject(widget), widget_(widget), build_(std::move(build)) {
  widget_->installEventFilter(this);
}

void BuildWhenShown::request() {
  if (widget_->parentWidget() && !widget_->isVisible()) {
    pending_ = true;
    return;
  }
  pending_ = false;
  build_();
}

bool BuildWhenShown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_ && event->type() == QEvent::Show && pending_) {
    pending_ = false;
    build_();
    // Show arrives once the widget is visible: widgets the build placed would
    // only follow from the event loop, after a frame without them.
    for (QWidget* child : widget_->findChildren<QWidget*>()) {
      if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide) && !child->isWindow() &&
          child->parentWidget()->isVisible())
        child->show();
    }
  }
  return QObject::eventFilter(watched, event);
}
