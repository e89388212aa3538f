#include "widgets/fixed_text.h"

#include <QLineEdit>

void FixedText::hold(QLineEdit* field, const QString& text) {
  if (!field) return;
  field->setText(text);
  field->setReadOnly(true);
  QObject::connect(field, &QLineEdit::textChanged, field, [field, text] {
    if (field->text() != text) field->setText(text);
  });
}
