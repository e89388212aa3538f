#include "widgets/fitted_scroll_area.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include "widgets/measured_scroll_bar.h"

FittedScrollArea::FittedScrollArea(QWidget* parent) : QScrollArea(parent) {
  setVerticalScrollBar(new MeasuredScrollBar(Qt::Vertical));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  viewport()->setAutoFillBackground(false);
  // A control inside that takes focus, however it got there (Tab from below
  // or above, a click, assistive technology), is scrolled into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && widget() && widget()->isAncestorOf(now)) ensureWidgetVisible(now, 0, 0);
  });
}

void FittedScrollArea::setContent(QWidget* content) {
  if (QWidget* old = widget()) old->removeEventFilter(this);
  setWidget(content);
  content->setAutoFillBackground(false);
  content->installEventFilter(this);
  updateGeometry();
}

QSize FittedScrollArea::sizeHint() const {
  const QWidget* content = widget();
  if (!content) return QScrollArea::sizeHint();
  const QMargins frame = contentsMargins();
  const int width = content->sizeHint().width();
  // Wrapped texts are as tall as the width they are given.
  const int wide = viewport()->width() > 0 ? viewport()->width() : width;
  const int height = content->hasHeightForWidth() ? content->heightForWidth(wide) : content->sizeHint().height();
  return {width + frame.left() + frame.right(), std::max(0, height) + frame.top() + frame.bottom()};
}

QSize FittedScrollArea::minimumSizeHint() const {
  // Shrinks to nothing before the footer below it gives up a pixel.
  return {QScrollArea::minimumSizeHint().width(), 0};
}

bool FittedScrollArea::eventFilter(QObject* watched, QEvent* event) {
  // The content laid itself out afresh (a row came or went, a text wrapped):
  // what this area asks for may have changed with it.
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

void FittedScrollArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // Wrapped texts take another height at another width.
  const QWidget* content = widget();
  if (content && content->hasHeightForWidth() && event->size().width() != event->oldSize().width()) updateGeometry();
}
