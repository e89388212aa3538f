#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A spinning arc, the program's only busy indicator. It turns only while shown.
class CircularProgress : public QWidget {
  Q_OBJECT

 public:
  explicit CircularProgress(int size = 24, QColor colour = QColor(), double strokeWidth = 2.5, QWidget* parent = nullptr);

  void setColour(const QColor& colour);
  QColor colour() const { return colour_; }
  QSize sizeHint() const override { return QSize(size_, size_); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int size_;
  QColor colour_;
  double stroke_;
  int angle_ = 0;
  QTimer timer_;
};
