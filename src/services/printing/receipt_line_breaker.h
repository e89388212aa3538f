#pragma once

#include <QString>
#include <QStringList>

// Breaks receipt texts into lines of at most the paper's width, so the
// printer never wraps one itself in the middle of a word or an amount. A
// text that fits stays exactly as it is. Widths count characters of the
// printable form (ReceiptCharset::printable), which is what callers pass.
class ReceiptLineBreaker {
 public:
  // Broken between words, blanks at a break dropped. The last `keepTail`
  // characters (an item's " x2") stay on the line of the word before them;
  // a word longer than the width is cut at the width.
  static QStringList wrap(const QString& text, int width, qsizetype keepTail = 0);
  // Each line of `wrap`, centred.
  static QStringList centred(const QString& text, int width);
  // A label and its amount on one line when they fit, else the label (its
  // trailing blanks dropped) on its own lines and the amount, whole, on the
  // next, right-aligned to the width (a label of blanks only gives no line).
  // Only an amount longer than the line itself is broken, after a group's
  // separator.
  static QStringList labelAmount(const QString& label, const QString& amount, int width);
  // An item's first line: the name, trimmed at both ends, and " x" with the
  // quantity, the quantity with the end of the name.
  static QStringList item(const QString& name, qint64 quantity, int width);
  // An add-on label, trimmed at both ends, under two blanks; its closing
  // " xN" stays with the last word as an item's quantity does.
  static QStringList addOn(const QString& label, int width);

  // The lines a text was typed on (an address on two lines); every kind of
  // line break counts, and an empty text is no line.
  static QStringList paragraphs(const QString& text);
  // A field that is one line on the receipt: each line break inside it is
  // one blank, so a name cannot start a forged line of its own.
  static QString oneLine(const QString& text);
};
