#pragma once

#include <QStringList>

class QCoreApplication;

// How the program names itself: to the settings store, on the terminal
// (--help, --version) and to the desktop (the desktop entry it belongs to and
// the launcher icon, the same image as its logo, on its window).
class ProgramIdentity {
 public:
  // The installed desktop entry is this name with ".desktop".
  static constexpr const char* kDesktopFileName = "kaveron-pos";

  // Organisation, program name and the version the about screen shows.
  // Before any application object exists.
  static void describe();
  // Whether the arguments only ask for text on the terminal: those are
  // answered by a core application, so they need no display.
  static bool asksForText(const QStringList& arguments);
  // Answers --help and --version and exits, as Qt programs do; an unknown
  // option or a stray argument is reported on standard error and gives false.
  static bool acceptArguments(const QCoreApplication& app);
  // The desktop entry and the window icon; once the GUI application exists.
  static void presentToDesktop();
};
