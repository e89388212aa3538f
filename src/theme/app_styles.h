#pragma once

#include <QColor>
#include <QString>

// Style-sheet snippets that many controls set on themselves, in palette
// colours. A widget's own style sheet wins over the application's, so these
// stand where a palette colour alone would be overruled.
namespace AppStyles {

// The text colour of a label ("color: …;").
QString textColour(const QColor& colour);
// A flat fill, rounded when `radius` is above 0.
QString fill(const QColor& colour, int radius = 0);
// A dialog's action button as coloured text, on `hover` under the pointer.
QString dialogTextButton(const QColor& text, const QColor& hover);
// A dialog's action button filled in `fill`, with white text.
QString dialogFilledButton(const QColor& fill);
// A scroll area whose frame, viewport and page draw no background of their own.
QString transparentScrollPage();

}  // namespace AppStyles
