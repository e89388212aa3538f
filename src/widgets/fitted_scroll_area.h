#pragma once

#include <QScrollArea>

// A vertically scrolling area that asks its layout for its content's height:
// with room it is as tall as what it holds and never scrolls, with less it
// takes what it is given and scrolls. For a part of a page that must leave
// room for what stands below it (a footer kept in view). The content's own
// size changes reach the layout by themselves, and a control inside that
// takes focus is scrolled into view.
class FittedScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit FittedScrollArea(QWidget* parent = nullptr);

  // Takes ownership, as QScrollArea::setWidget does; resizable to the width.
  void setContent(QWidget* content);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
