#include "services/printing/receipt_line_breaker.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isBreak(char16_t u) {
  return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString rightTrimmed(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

QString leftTrimmed(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == u' ') ++start;
  return text.mid(start);
}

}  // namespace

QStringList ReceiptLineBreaker::wrap(const QString& text, int width, qsizetype keepTail) {
  width = std::max(1, width);
  QStringList lines;
  QString rest = text;
  while (rest.size() > width) {
    // The blank that joins the kept tail to its word is no break.
    const qsizetype glue = keepTail > 0 ? rest.size() - keepTail : -1;
    qsizetype at = -1;
    for (qsizetype i = std::min<qsizetype>(width, rest.size() - 1); i > 0; --i) {
      if (rest[i] == u' ' && i != glue && !rightTrimmed(rest.left(i)).isEmpty()) {
        at = i;
        break;
      }
    }
    if (at > 0) {
      lines << rightTrimmed(rest.left(at));
      rest = leftTrimmed(rest.mid(at));
      continue;
    }
    // One word longer than the line: cut at the width, but leave the end of
    // a word that carries the tail with the tail.
    qsizetype cut = width;
    if (glue > 0 && glue <= width + 1) cut = std::max<qsizetype>(1, std::min<qsizetype>(width, glue - 1));
    lines << rest.left(cut);
    rest = rest.mid(cut);
  }
  if (!rest.isEmpty() || lines.isEmpty()) lines << rest;
  return lines;
}

QStringList ReceiptLineBreaker::centred(const QString& text, int width) {
  QStringList out;
  for (const QString& line : wrap(text, width)) {
    out << (line.size() >= width ? line : QString((width - line.size()) / 2, u' ') + line);
  }
  return out;
}

QStringList ReceiptLineBreaker::labelAmount(const QString& label, const QString& amount, int width) {
  if (label.size() + amount.size() <= width) return {label + amount};
  const QString words = rightTrimmed(label);
  QStringList out;
  // A label of blanks only (the unit price's indent) leaves no line behind.
  if (!words.isEmpty()) out = wrap(words, width);
  // An amount longer than the whole line (no sale has one, a hostile answer
  // may) breaks after a group's ".", each piece right-aligned, rather than
  // wherever the printer's column ends.
  QString rest = amount;
  while (rest.size() > width) {
    const qsizetype dot = rest.lastIndexOf(u'.', width - 1);
    const qsizetype cut = dot > 0 ? dot + 1 : width;
    out << QString(width - cut, u' ') + rest.left(cut);
    rest = rest.mid(cut);
  }
  out << QString(width - rest.size(), u' ') + rest;
  return out;
}

QStringList ReceiptLineBreaker::item(const QString& name, qint64 quantity, int width) {
  // Blanks, tabs and line breaks off both ends first: a name typed on a
  // phone often ends in one, and a blank before " x2" is a break that would
  // leave the quantity alone on the next line.
  const QString tail = " x" + QString::number(quantity);
  return wrap(name.trimmed() + tail, width, tail.size());
}

QStringList ReceiptLineBreaker::addOn(const QString& label, int width) {
  // "+ name x2": whatever blanks stand before the count, one joins it to
  // the name's last word.
  static const QRegularExpression countAtEnd(QStringLiteral("\\s+(x\\d+)$"));
  QString text = label.trimmed();
  qsizetype keepTail = 0;
  if (const QRegularExpressionMatch m = countAtEnd.match(text); m.hasMatch()) {
    const QString count = m.captured(1);
    text = text.left(m.capturedStart()).trimmed() + u' ' + count;
    keepTail = count.size() + 1;
  }
  const QString indent(2, u' ');
  QStringList out;
  for (const QString& line : wrap(text, width - 2, keepTail)) out << indent + line;
  return out;
}

QStringList ReceiptLineBreaker::paragraphs(const QString& text) {
  QStringList out;
  if (text.isEmpty()) return out;
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (!isBreak(u)) {
      current.append(text[i]);
      continue;
    }
    if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    out << current;
    current.clear();
  }
  out << current;
  return out;
}

QString ReceiptLineBreaker::oneLine(const QString& text) { return paragraphs(text).join(u' '); }
