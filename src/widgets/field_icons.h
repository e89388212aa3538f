#pragma once

class QAction;
class QIcon;
class QLineEdit;
class QString;

// A field's icons are small buttons to assistive technology: without a name
// a screen reader announces only "button". These add them named.
namespace FieldIcons {
// The icon in front of the text (a magnifier on a search field). Pressing it
// puts the cursor in the field.
QAction* addLeading(QLineEdit* field, const QIcon& icon, const QString& name);
// Qt's clear button, which shows once the field has text.
void enableClearButton(QLineEdit* field, const QString& name);
}  // namespace FieldIcons
