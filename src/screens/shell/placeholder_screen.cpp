#include "screens/shell/placeholder_screen.h"

#include <QVBoxLayout>

#include "widgets/page_scaffold.h"

PlaceholderScreen::PlaceholderScreen(const QString& title, bool showBack, QWidget* parent) : ShellTabScreen(parent) {
  setObjectName(title);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(new PageScaffold(title, showBack, this));
  // Nothing here belongs to an outlet: it need not wait for one.
  start();
}
