#pragma once

#include <QString>

class QAbstractButton;

// How assistive technology works the program's buttons and drop-downs, for
// the whole program:
// - a checkable button (a chip, a switch, a check box, a radio button) does
//   on its "Toggle" action what a click or Space does: Qt's own action only
//   flips the state, without the `clicked` that screens act on;
// - a button that stands for one of a set of choices without being
//   checkable (a category chip, an option tile) reports itself selectable
//   and, while it is the chosen one, selected (see setSelected);
// - a drop-down keeps its accessible name (the label it stands under) when
//   an item is chosen; Qt on Linux names it by its current item instead.
// Plain buttons keep Qt's behaviour. Install once, after the application
// object exists (the application does so at start).
namespace AccessibleActions {
void install();

// Marks `button` as the chosen one of its set of choices, or not, and tells
// readers when that changes.
void setSelected(QAbstractButton* button, bool selected);

// A button's text as a reader says it: "&&" is a literal ampersand, a lone
// "&" marks the shortcut letter.
QString withoutMnemonic(QString text);
}  // namespace AccessibleActions
