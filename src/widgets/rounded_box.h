#pragma once

#include <QColor>
#include <QFrame>
#include <QList>

#include "widgets/box_shadow.h"

// A box in palette colours: fill, optional 1-pixel outline, corner radius.
// Cards, badges, notes and inline boxes are built on it.
class RoundedBox : public QFrame {
  Q_OBJECT

 public:
  RoundedBox(QColor fill, QColor outline, double radius, QWidget* parent = nullptr);

  // The white card of the theme (1-pixel border, radius 18).
  static RoundedBox* card(QWidget* parent = nullptr, double radius = 18);

  void setColours(QColor fill, QColor outline);
  void setRadius(double radius);
  // A radius of half the height (pill shape).
  void setPill(bool pill);
  // Shadows drawn around the box; the widget keeps shadowInset() pixels free
  // on every side for them (add it to the layout's margins).
  void setShadows(QList<BoxShadow> shadows);
  int shadowInset() const { return inset_; }
  QColor fill() const { return fill_; }
  QColor outline() const { return outline_; }
  double radius() const { return radius_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QColor outline_;
  double radius_;
  bool pill_ = false;
  QList<BoxShadow> shadows_;
  int inset_ = 0;
};
