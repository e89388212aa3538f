/*
 * Builds a page inside the scroll area: stretches above and below a row that holds a column
 * between two more stretches, so the column is centred sideways and, while it fits, vertically.
 * fitColumn sets the column's fixed width from the viewport width minus the outer margins, capped
 * by maxWidth_. It runs again after each resize, margin change or cap change.
 */
#include "widgets/centered_scroll_area.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/measured_scroll_bar.h"

CenteredScrollArea::CenteredScrollArea(QWidget* parent) : QScrollArea(parent) {
  setVerticalScrollBar(new MeasuredScrollBar(Qt::Vertical));
  setHorizontalScrollBar(new MeasuredScrollBar(Qt::Horizontal));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // The column is never wider than the viewport, so nothing scrolls sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page_ = new QWidget;
  page_->setAutoFillBackground(true);
  pageLayout_ = new QVBoxLayout(page_);
  pageLayout_->setContentsMargins(0, 0, 0, 0);
  pageLayout_->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  column_ = new QWidget(page_);
  columnLayout_ = new QVBoxLayout(column_);
  columnLayout_->setContentsMargins(0, 0, 0, 0);
  columnLayout_->setSpacing(0);
  row->addWidget(column_, 0);
  row->addStretch(1);
  // The page layout now holds a stretch at index 0, the row at 1 and a stretch at 2, and
  // setVerticallyCentred relies on these indices.
  pageLayout_->addLayout(row);
  pageLayout_->addStretch(1);
  setWidget(page_);
  viewport()->setAutoFillBackground(false);
}

void CenteredScrollArea::setOuterMargins(int left, int top, int right, int bottom) {
  pageLayout_->setContentsMargins(left, top, right, bottom);
  fitColumn();
}

void CenteredScrollArea::setMaxColumnWidth(int width) {
  maxWidth_ = width;
  fitColumn();
}

void CenteredScrollArea::fitColumn() {
  const QMargins m = pageLayout_->contentsMargins();
  // Example: with a viewport 800 wide, margins of 24 on each side and a cap of 600, available is
  // 752, the column gets 600 and the row's stretches share the other 152.
  const int available = std::max(0, viewport()->width() - m.left() - m.right());
  column_->setFixedWidth(maxWidth_ > 0 ? std::min(available, maxWidth_) : available);
}

void CenteredScrollArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  fitColumn();
}

void CenteredScrollArea::setPageColour(const QColor& colour) {
  QPalette p = page_->palette();
  p.setColor(QPalette::Window, colour);
  page_->setPalette(p);
}

void CenteredScrollArea::setVerticallyCentred(bool centred) {
  // With the top stretch at 0 the bottom one takes all the spare height, so the column sits at the
  // top.
  pageLayout_->setStretch(0, centred ? 1 : 0);
  pageLayout_->setStretch(2, 1);
}
