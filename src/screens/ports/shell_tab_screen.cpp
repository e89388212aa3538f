/*
 * Keeps a tab screen disabled from construction until the first start(). That call enables it and
 * runs startLoading() once, and any later call returns at once.
 */
#include "screens/ports/shell_tab_screen.h"

ShellTabScreen::ShellTabScreen(QWidget* parent) : QWidget(parent) { setEnabled(false); }

void ShellTabScreen::start() {
  if (started_) return;
  started_ = true;
  setEnabled(true);
  startLoading();
}

int ShellTabScreen::windowWidth() const {
  const QWidget* top = window();
  return top ? top->width() : width();
}
