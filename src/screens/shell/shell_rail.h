#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "screens/shell/shell_controller.h"

class ElidedLabel;
class NavDestination;

// The navigation rail: a white rounded card with its head and the
// destinations grouped near the top. Extended (desktop width) it shows the
// program's name and the current outlet's chip beside the storefront tile and
// its destinations with the label beside the icon; otherwise the tile alone
// and the labels under the icons.
class ShellRail : public QWidget {
  Q_OBJECT

 public:
  explicit ShellRail(QWidget* parent);

  // Builds the head and one destination per tab, in order; `destinationWidth`
  // is the least width of an extended destination.
  void rebuild(const QList<ShellTab>& tabs, bool extended, int destinationWidth);
  bool isExtended() const { return extended_; }
  QList<NavDestination*> destinations() const { return destinations_; }
  // The chip hides without a name; only the extended rail has one.
  void setOutletName(const QString& name);
  QWidget* outletChip() const { return chip_; }

 signals:
  void destinationClicked(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool extended_ = false;
  QWidget* chip_ = nullptr;
  ElidedLabel* chipText_ = nullptr;
  QList<NavDestination*> destinations_;
};
