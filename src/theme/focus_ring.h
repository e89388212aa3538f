#pragma once

#include <QProxyStyle>

class QWidget;

// The one focus look of the program: a ring in the primary colour, 2 px wide,
// along the inside of the focused control's edge, with a white line within it
// so that it shows on a filled button as well as on a white card. It is
// painted after the control has painted itself, so a push button, an icon
// button, a chip, a switch and a custom-painted tile all get the same ring,
// and the style's own focus frame (a square that clips a text button's text
// and crosses an icon) is never drawn. The theme sets it as the application's
// style and event filter.
class FocusRing : public QProxyStyle {
  Q_OBJECT

 public:
  static constexpr double kWidth = 2.0;

  explicit FocusRing(QStyle* base);

  // Makes `base` (which the ring then owns) the style of `app`, with the ring
  // around it and painting on every control.
  static void install(class QApplication& app, QStyle* base);

  // Every button taking Tab focus wears the ring; another control that takes
  // focus from the keyboard (a tile drawn as a plain widget) asks for it here.
  static void request(QWidget* widget);
  // The corner radius of the ring, when it is not the one the control's kind
  // has (14 for buttons and tiles, 10 for chips and text buttons, a circle
  // for icon buttons, half the height for switches).
  static void setRadius(QWidget* widget, double radius);
  // Whether `widget` wears the ring now.
  static bool shows(const QWidget* widget);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void paint(QWidget* widget);

  const QWidget* painting_ = nullptr;
};
