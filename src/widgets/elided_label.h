#pragma once

#include <QLabel>

// One line of text that ends in an ellipsis when it does not fit (or loses
// its middle: an invoice keeps the tail that tells it apart). Not for money:
// an amount is an AmountLabel.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;
  // The text as drawn at the present width.
  QString shownText() const;
  void setElideMode(Qt::TextElideMode mode);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::TextElideMode mode_ = Qt::ElideRight;
};
