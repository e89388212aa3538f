#pragma once

#include <QScrollBar>
#include <QSize>

// A QScrollBar that asks the style for its size once per change of style,
// font, state or orientation. Under the application's style sheet every size
// question walks the sheet's rules, and a scroll area asks each of its bars
// several times for every layout pass it makes; what the bar answers only
// changes with those.
class MeasuredScrollBar : public QScrollBar {
 public:
  explicit MeasuredScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;

 private:
  mutable QSize hint_;
  mutable Qt::Orientation measuredFor_ = Qt::Vertical;
};
