#pragma once

#include <QWidget>

// Where a signed-in user lands until the main shell exists: a plain page
// that says so.
class ShellPlaceholderScreen : public QWidget {
  Q_OBJECT

 public:
  explicit ShellPlaceholderScreen(QWidget* parent = nullptr);
};
