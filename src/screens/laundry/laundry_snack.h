#pragma once

#include <QString>

class QWidget;

// One floating snack bar on the navigator `context` stands on: red for an
// error, green otherwise. Does nothing when `context` stands on none.
void showLaundrySnack(const QWidget* context, const QString& message, bool error = false);
