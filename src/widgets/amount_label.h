#pragma once

#include <QLabel>

// An amount of money as a laid-out label: never elided. It asks for the
// width its text takes as painted (the fractional advance rounded up) as
// its size hint and its minimum, so a layout gives it that and shrinks what
// stands beside it. Given less all the same (a window narrower than its
// content), it draws the amount whole at a smaller size rather than cut it.
class AmountLabel : public QLabel {
  Q_OBJECT

 public:
  explicit AmountLabel(const QString& text = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The font the amount is drawn in at the present width.
  QFont shownFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
