#pragma once

class QWidget;

// What snack bars keep clear of: buttons and bars fixed to the bottom of
// their page (a floating "Kain Masuk", a save bar, the phone's tab bar) and
// the panels of bottom sheets. A bar stands above every such widget it would
// otherwise cover, and is placed again whenever one of them moves, changes
// size, shows or hides.
namespace SnackBarClearance {

void keepClear(QWidget* widget);

// The lowest y, in `window`'s coordinates, that a bar may reach: the top of
// the highest marked widget shown in `window`, else the window's height. A
// floating button beside the bar counts too, as the toolkit's bars rise
// above one wherever it stands.
int lowestFreeY(const QWidget* window);

}  // namespace SnackBarClearance
