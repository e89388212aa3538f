/*
 * The bottom bar of a narrow window. Each rebuild throws away every button and builds one per tab,
 * in the order given. It paints its own white background and a one-pixel top rule. A click reports
 * the button's position in that list, not a tab id, so the caller maps it back through the same
 * list it passed in.
 */
#include "screens/shell/shell_bottom_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "theme/app_palette.h"
#include "widgets/nav_destination.h"

ShellBottomBar::ShellBottomBar(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 6, 4, 6);
  row->setSpacing(0);
}

void ShellBottomBar::rebuild(const QList<ShellTab>& tabs) {
  // The bar holds nothing but its destinations.
  for (NavDestination* old : std::as_const(destinations_)) {
    layout()->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  destinations_.clear();
  auto* row = static_cast<QHBoxLayout*>(layout());
  for (int position = 0; position < tabs.size(); ++position) {
    const ShellTab& tab = tabs[position];
    auto* button = new NavDestination(tab.icon, tab.label, NavDestination::Shape::Stacked, this);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The position is captured by value, so each button keeps its own index.
    connect(button, &QAbstractButton::clicked, this, [this, position] { emit destinationClicked(position); });
    row->addWidget(button, 1);
    destinations_.append(button);
  }
}

void ShellBottomBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), AppPalette::white);
  p.fillRect(QRect(0, 0, width(), 1), AppPalette::border);
}
