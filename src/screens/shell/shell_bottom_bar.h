#pragma once

#include <QList>
#include <QWidget>

#include "screens/shell/shell_controller.h"
#include "theme/app_theme.h"

class NavDestination;

// The white bottom bar of a narrow window, with its thin top rule: one
// destination per tab, sharing the width.
class ShellBottomBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = AppTheme::kNavigationBarHeight + 4;

  explicit ShellBottomBar(QWidget* parent);

  // One destination per tab, in order.
  void rebuild(const QList<ShellTab>& tabs);
  QList<NavDestination*> destinations() const { return destinations_; }

 signals:
  void destinationClicked(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<NavDestination*> destinations_;
};
