#pragma once

#include <QString>

class QLineEdit;

// Shows `text` in `field`, read-only and drawn so, and keeps it there. A read-only line
// edit still takes text from the accessibility layer (Qt writes into it as
// into any other), so a field that shows what was sent and must not change
// puts its text back on any change.
namespace FixedText {
void hold(QLineEdit* field, const QString& text);
}  // namespace FixedText
