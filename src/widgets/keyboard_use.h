#pragma once

#include <QObject>

// How the keyboard works the program, for every control:
// - Return and Enter press a focused button as Space does, for every kind of
//   button (push, icon, chip, switch, tile): a cashier confirms with the key
//   everyone uses. Qt's own buttons answer Return only as a dialog's default
//   button, and the program's dialogs are pages of the navigator.
// - A scroll area that holds a page is no Tab stop: focus on it shows nothing
//   and says nothing. Tab moves through the controls on the page, and the
//   area scrolls to each; a click on the page still takes focus from a field.
// Install once, after the application object exists (the application does so
// at start).
class KeyboardUse : public QObject {
  Q_OBJECT

 public:
  static void install();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;

  static bool pressButton(QObject* watched, QEvent* event);
};
