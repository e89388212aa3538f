#pragma once

#include <QLabel>

// One line of text that ends in an ellipsis when it does not fit.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;
  // The text as drawn at the present width.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
