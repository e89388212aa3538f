#pragma once

#include <QAbstractButton>
#include <functional>

#include "models/outlet.h"

// One outlet in the outlet sheet. The current outlet is tinted and marked
// "Aktif"; while a switch to this outlet is under way it shows a spinner and
// ignores taps.
class OutletTile : public QAbstractButton {
  Q_OBJECT

 public:
  OutletTile(const Outlet& outlet, bool isCurrent, bool isSwitching, std::function<void()> onTap,
             QWidget* parent = nullptr);

  const Outlet& outlet() const { return outlet_; }
  bool isCurrent() const { return isCurrent_; }
  bool isSwitching() const { return isSwitching_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Outlet outlet_;
  bool isCurrent_;
  bool isSwitching_;
  std::function<void()> onTap_;
};
