/*
 * Builds QLabels in the theme's font: plain-text labels, and word-wrapped rich-text paragraphs. A
 * paragraph stores its line height on the label as a property, and setParagraphText reads it back
 * each time it wraps new text in a styled div.
 */
#include "widgets/app_text.h"

#include <QLabel>

#include "theme/app_theme.h"
#include "widgets/measured_label.h"

namespace AppText {

// Both roles get the colour, so the text shows in it whichever of the two roles is used to paint.
void setColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Text, colour);
  label->setPalette(p);
}

QLabel* label(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent,
              double letterSpacing) {
  auto* l = new MeasuredLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setFont(AppTheme::font(pixelSize, weight, letterSpacing));
  setColour(l, colour);
  return l;
}

void setParagraphText(QLabel* label, const QString& text) {
  // Reads the percentage that paragraph() stored; a lineHeight of 1.5 was stored as 150, giving
  // line-height:150%.
  const int percent = label->property("_lineHeightPercent").toInt();
  // The text is escaped before the newlines become <br>, so its own < and & show as written. As
  // rich text, a bare newline would collapse to a space.
  QString html = text.toHtmlEscaped();
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  label->setText(QStringLiteral("<div style=\"line-height:%1%;\">%2</div>").arg(percent).arg(html));
}

QLabel* paragraph(const QString& text, double pixelSize, const QColor& colour, double lineHeight,
                  Qt::Alignment alignment, QWidget* parent, int weight) {
  auto* l = new MeasuredLabel(parent);
  l->setTextFormat(Qt::RichText);
  l->setWordWrap(true);
  l->setAlignment(alignment);
  l->setFont(AppTheme::font(pixelSize, weight));
  // Kept on the label so that setParagraphText can rebuild the div with the same line height
  // whenever the text changes.
  l->setProperty("_lineHeightPercent", qRound(lineHeight * 100));
  setColour(l, colour);
  setParagraphText(l, text);
  return l;
}

}  // namespace AppText
