#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Labels in the theme's typeface, coloured through their palette.
namespace AppText {

QLabel* label(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent = nullptr,
              double letterSpacing = 0.0);
// A wrapped paragraph; `lineHeight` as a multiple of the font size (1.5 = 150 %).
QLabel* paragraph(const QString& text, double pixelSize, const QColor& colour, double lineHeight = 1.5,
                  Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr, int weight = QFont::Normal);
// Sets the text of a paragraph made above.
void setParagraphText(QLabel* label, const QString& text);
void setColour(QLabel* label, const QColor& colour);

}  // namespace AppText
