#include "screens/laundry/laundry_layout.h"

#include <QHBoxLayout>
#include <QWidget>

QWidget* laundryBarColumn(QWidget* bar) {
  // The same side margins as the cards' scroll area, so both edges line up.
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 0, 16, 0);
  auto* column = new QWidget(bar);
  column->setMaximumWidth(kLaundryColumnWidth);
  row->addWidget(column);
  return column;
}
