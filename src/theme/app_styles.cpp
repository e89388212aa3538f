/*
 * Builds short style-sheet strings from palette colours through AppPalette::css. Each is either a
 * bare declaration list or a complete QPushButton or QScrollArea rule set, ready to pass to
 * setStyleSheet.
 */
#include "theme/app_styles.h"

#include "theme/app_palette.h"

namespace AppStyles {

QString textColour(const QColor& colour) { return QStringLiteral("color: %1;").arg(AppPalette::css(colour)); }

QString fill(const QColor& colour, int radius) {
  // A radius of 0 or less drops border-radius, so fill(white) gives only the background
  // declaration.
  if (radius <= 0) return QStringLiteral("background: %1;").arg(AppPalette::css(colour));
  return QStringLiteral("background: %1; border-radius: %2px;").arg(AppPalette::css(colour)).arg(radius);
}

QString dialogTextButton(const QColor& text, const QColor& hover) {
  return QStringLiteral(
             "QPushButton { background: transparent; color: %1; border: none; padding: 0 14px; }"
             "QPushButton:hover { background: %2; border-radius: 10px; }")
      .arg(AppPalette::css(text), AppPalette::css(hover));
}

QString dialogFilledButton(const QColor& fill) {
  return QStringLiteral(
             "QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 0 16px; }")
      .arg(AppPalette::css(fill), AppPalette::css(AppPalette::white));
}

// The child selectors reach the viewport and the page inside it, so neither paints the window
// colour behind the content.
QString transparentScrollPage() {
  return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
}

}  // namespace AppStyles
