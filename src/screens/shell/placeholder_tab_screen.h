#pragma once

#include <QString>

#include "screens/shell/shell_tab_screen.h"

// Stands in a shell tab until the tab's own screen exists: the tab's title on
// an empty page. It has nothing to reload.
class PlaceholderTabScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  explicit PlaceholderTabScreen(const QString& title, QWidget* parent = nullptr);

  void refreshData() override {}
  void refreshAfterOutletSwitch() override {}
};
