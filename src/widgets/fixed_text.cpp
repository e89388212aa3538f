#include "widgets/fixed_text.h"

#include <QLineEdit>

#include "theme/app_palette.h"

void FixedText::hold(QLineEdit* field, const QString& text) {
  if (!field) return;
  field->setText(text);
  field->setReadOnly(true);
  // Drawn as what it is, a value shown, also while it has the focus.
  field->setStyleSheet(
      QStringLiteral("QLineEdit, QLineEdit:focus { background: %1; border: 1px dashed %2; color: %3; }")
          .arg(AppPalette::softSurface.name(), AppPalette::lineStrong.name(), AppPalette::slate.name()));
  QObject::connect(field, &QLineEdit::textChanged, field, [field, text] {
    if (field->text() != text) field->setText(text);
  });
}
