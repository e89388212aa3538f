/*
 * Builds a combo box styled by a sheet filled from the palette, and paints it by hand so that the
 * placeholder shows and the current text is cut with an ellipsis to the width of the edit field.
 */
#include "widgets/drop_down_field.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "theme/app_palette.h"

DropDownField::DropDownField(const QString& name, QWidget* parent) : QComboBox(parent) {
  setAccessibleName(name);
  // Sized from a minimum of eight characters rather than from its longest entry, so a long entry
  // does not widen the field; the paint event elides whatever does not fit.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(8);
  view()->setTextElideMode(Qt::ElideRight);
  setStyleSheet(QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: 14px;"
                               " padding: 12px 16px; font-size: 15px; color: %3; }"
                               "QComboBox:focus { border: 2px solid %4; }"
                               "QComboBox::drop-down { border: none; width: 32px; }"
                               "QComboBox::down-arrow { image: url(:/assets/icons/expand_more.svg);"
                               " width: 18px; height: 18px; }")
                    .arg(AppPalette::css(AppPalette::page), AppPalette::css(AppPalette::border),
                         AppPalette::css(AppPalette::ink), AppPalette::css(AppPalette::primary)));
}

void DropDownField::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Qt's own painting shows the placeholder; the style option does not carry it.
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    // With no current index the label takes the palette's placeholder colour and the placeholder
    // text.
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  }
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // Elided only after the frame is drawn, against the edit field's own rectangle, measured with
  // the widget's font metrics.
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
