#pragma once

#include <QByteArray>
#include <QString>

// What a receipt line becomes on paper. The receipt selects no code page, so
// it may only rely on the characters that every printer's factory table
// holds: printable ASCII. A letter with a mark prints as its base letter
// ("Café" as "Cafe"), typographic quotes, dashes and the ellipsis as their
// ASCII forms, and anything else (an emoji, a CJK character, a control
// character) as one "?", so no byte of the text can be taken for a command.
class ReceiptCharset {
 public:
  // The text as the printer will show it, in printable ASCII; a tab or any
  // other blank is one blank. Lay lines out on this form, so that widths
  // count what is printed.
  static QString printable(const QString& text);
  // One line as the printer gets it: its printable bytes and a line feed.
  static QByteArray encodeLine(const QString& text);
};
