#pragma once

class QWidget;

// Builds the pages that the settings tab (and a screen that sends the user to
// the printer settings) opens but that belong to other parts of the program,
// so a page that takes the place of another changes one line below and
// nothing in the shell. The tab screens come from the table in shell_tabs.h.
// Declared here, below every area; defined by the shell
// (screens/shell/screen_factory.cpp).
class ScreenFactory {
 public:
  // Pages the settings tab pushes.
  static QWidget* createRedemptionScreen();
  static QWidget* createLaundryBoardScreen();
  static QWidget* createPrinterSettingsScreen();
  static QWidget* createReceiptSettingsScreen();
};
