#pragma once

#include <QString>
#include <QWidget>

// The red pill with a count in white that marks pending work (reward claims on
// the settings tab). Hidden below 1; from 100 on it reads "99+".
class CountBadge : public QWidget {
  Q_OBJECT

 public:
  explicit CountBadge(QWidget* parent = nullptr);

  // The badge's text for `count`: empty below 1, the count up to 99, "99+" beyond.
  static QString textFor(int count);

  void setCount(int count);
  int count() const { return count_; }
  QString text() const { return textFor(count_); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int count_ = 0;
};
