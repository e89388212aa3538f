#pragma once

#include <QCheckBox>

// An on/off switch: a pill track in the primary colour when on, grey when
// off, with a white knob. A check box underneath, so keyboard use, clicks and
// screen readers treat it as one.
class ToggleSwitch : public QCheckBox {
  Q_OBJECT

 public:
  // `accessibleName`: the label the switch stands beside.
  explicit ToggleSwitch(const QString& accessibleName, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {44, 26}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
