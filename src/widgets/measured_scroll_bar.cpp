#include "widgets/measured_scroll_bar.h"

#include <QEvent>

MeasuredScrollBar::MeasuredScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QSize MeasuredScrollBar::sizeHint() const {
  if (!hint_.isValid() || measuredFor_ != orientation()) {
    hint_ = QScrollBar::sizeHint();
    measuredFor_ = orientation();
  }
  return hint_;
}

bool MeasuredScrollBar::event(QEvent* event) {
  switch (event->type()) {
    // What the style's answer may depend on (a sheet's rules can match the
    // bar's state as well as its kind).
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::DynamicPropertyChange: hint_ = QSize(); break;
    default: break;
  }
  return QScrollBar::event(event);
}
