#pragma once

class QWidget;
class ShellTabScreen;

// Builds the screens that the shell and the settings tab open but that belong
// to other parts of the program. The shell and the settings tab only ever go
// through here, so a screen that takes the place of a stand-in page changes
// one line below and nothing in the shell.
class ScreenFactory {
 public:
  // The shell's tab screens.
  static ShellTabScreen* createPosTab();
  static ShellTabScreen* createHistoryTab();
  static ShellTabScreen* createFinanceTab();
  static ShellTabScreen* createReportTab();

  // Pages the settings tab pushes.
  static QWidget* createRedemptionScreen();
  static QWidget* createLaundryBoardScreen();
  static QWidget* createPrinterSettingsScreen();
  static QWidget* createReceiptSettingsScreen();
};
