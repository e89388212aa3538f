#include "screens/shell/placeholder_tab_screen.h"

#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/app_bar.h"

PlaceholderTabScreen::PlaceholderTabScreen(const QString& title, QWidget* parent) : ShellTabScreen(parent) {
  setObjectName(title);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, AppPalette::page);
  setPalette(pal);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new AppBar(title, false, this));
  column->addStretch(1);
}
