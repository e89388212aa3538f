#pragma once

#include <QString>

#include "screens/ports/shell_tab_screen.h"

// Stands in for a screen that does not exist yet: the screen's title on an
// empty page. As a pushed page (an entry of the settings tab) it has a back
// button; in a shell tab it has none. It has nothing to reload.
class PlaceholderScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  explicit PlaceholderScreen(const QString& title, bool showBack = true, QWidget* parent = nullptr);

  void refreshData() override {}
  void refreshAfterOutletSwitch() override {}

 protected:
  void startLoading() override {}
};
