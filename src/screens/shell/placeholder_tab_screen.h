#pragma once

#include "screens/shell/placeholder_screen.h"

// A shell tab's stand-in: the placeholder page without a back button.
class PlaceholderTabScreen : public PlaceholderScreen {
 public:
  explicit PlaceholderTabScreen(const QString& title, QWidget* parent = nullptr)
      : PlaceholderScreen(title, false, parent) {}
};
