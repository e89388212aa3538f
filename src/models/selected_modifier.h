#pragma once

#include <QString>

// One add-on chosen for a cart line.
struct SelectedModifier {
  qint64 optionId = 0;
  QString name;
  double price = 0.0;
  int quantity = 1;
};
