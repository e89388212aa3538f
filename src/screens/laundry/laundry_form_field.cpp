/*
 * Builds one labelled text field: a box holding a small caption over a line edit, with the edit
 * optionally handed back to the caller through an out-parameter.
 */
#include "screens/laundry/laundry_form_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"

namespace LaundryFormField {

QWidget* make(const QString& label, const QString& hint, QLineEdit** edit, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  QLabel* caption = AppText::label(label, 12.5, QFont::DemiBold, AppPalette::slate, box);
  // LaundryItemRowView finds the caption by this object name so it can retitle it.
  caption->setObjectName(QStringLiteral("fieldLabel"));
  column->addWidget(caption);
  auto* field = new QLineEdit(box);
  field->setPlaceholderText(hint);
  field->setAccessibleName(label);
  field->setFont(AppTheme::font(14));
  field->setMinimumHeight(42);
  // The buddy lets the caption's mnemonic move focus to the edit.
  caption->setBuddy(field);
  column->addWidget(field);
  // A null edit pointer skips handing the edit back; the box is returned either way.
  if (edit) *edit = field;
  return box;
}

}  // namespace LaundryFormField
