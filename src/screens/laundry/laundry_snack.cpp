/*
 * Looks up the navigator that `context` stands on and shows one snack bar through it, as an error
 * or a success.
 */
#include "screens/laundry/laundry_snack.h"

#include "navigation/navigator.h"

void showLaundrySnack(const QWidget* context, const QString& message, bool error) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return;
  nav->showSnackBar(message, error ? SnackKind::Error : SnackKind::Success);
}
