#pragma once

#include <QCheckBox>
#include <QPointer>

class QLabel;

// An on/off switch: a pill track in the primary colour when on, grey when
// off, with a white knob. A check box underneath, so keyboard use, clicks and
// screen readers treat it as one.
class ToggleSwitch : public QCheckBox {
  Q_OBJECT

 public:
  // `accessibleName`: the label the switch stands beside.
  explicit ToggleSwitch(const QString& accessibleName, QWidget* parent = nullptr);

  // `label` (the switch's title, or a line under it) toggles the switch when
  // clicked, as the switch itself does, and through its accessible "Toggle";
  // to assistive technology it is the switch's label.
  void addLabel(QLabel* label);

  bool eventFilter(QObject* watched, QEvent* event) override;

  QSize sizeHint() const override { return {44, 26}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  // The label a press started on; the click lands when it ends there too.
  QPointer<QLabel> pressedLabel_;
};
