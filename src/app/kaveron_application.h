#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler (or a
// slot, timer or queued call it delivers) is reported by the toolkit-error
// hook and the program keeps running. Assistive technology works its
// controls as a mouse does (widgets/accessible_actions.h).
class KaveronApplication : public QApplication {
  Q_OBJECT

 public:
  KaveronApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
