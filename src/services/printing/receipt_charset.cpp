#include "services/printing/receipt_charset.h"

#include <QStringView>

namespace {

// Letters that carry no mark to strip and still have a plain spelling.
QString spelledOut(char32_t c) {
  switch (c) {
    case U'ß': return QStringLiteral("ss");
    case U'æ': return QStringLiteral("ae");
    case U'Æ': return QStringLiteral("AE");
    case U'œ': return QStringLiteral("oe");
    case U'Œ': return QStringLiteral("OE");
    case U'ø': return QStringLiteral("o");
    case U'Ø': return QStringLiteral("O");
    case U'đ':
    case U'ð': return QStringLiteral("d");
    case U'Đ':
    case U'Ð': return QStringLiteral("D");
    case U'ł': return QStringLiteral("l");
    case U'Ł': return QStringLiteral("L");
    case U'þ': return QStringLiteral("th");
    case U'Þ': return QStringLiteral("Th");
    case U'ı': return QStringLiteral("i");
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x2039:
    case 0x203A: return QStringLiteral("'");
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
    case 0x00AB:
    case 0x00BB: return QStringLiteral("\"");
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: return QStringLiteral("-");
    case 0x2026: return QStringLiteral("...");
    case 0x2022: return QStringLiteral("*");
    case 0x00B7: return QStringLiteral(".");
    case 0x00D7: return QStringLiteral("x");
    case 0x2044: return QStringLiteral("/");
    default: return {};
  }
}

bool isPrintableAscii(char32_t c) { return c >= 0x20 && c < 0x7F; }

// Appends the printed form of one code point; false when it has none.
bool appendPrinted(char32_t c, QString& out) {
  if (isPrintableAscii(c)) {
    out.append(QChar(char16_t(c)));
    return true;
  }
  if (c == u'\t' || (QChar::category(c) == QChar::Separator_Space)) {
    out.append(u' ');
    return true;
  }
  const QString spelled = spelledOut(c);
  if (!spelled.isEmpty()) {
    out.append(spelled);
    return true;
  }
  return false;
}

bool isSilent(char32_t c) {
  // Marks (a combining accent after its letter, an emoji's variation
  // selector) and invisible formatting (zero-width joiners, soft hyphens)
  // add nothing to the printed letter.
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    case QChar::Other_Format: return true;
    default: return false;
  }
}

}  // namespace

QString ReceiptCharset::printable(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    } else if (QChar::isSurrogate(c)) {
      out.append(u'?');
      continue;
    }
    if (appendPrinted(c, out)) continue;
    if (isSilent(c)) continue;
    // A letter with marks, a ligature, a full-width form: its compatibility
    // decomposition spelled with what prints; "?" when part of it cannot.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString spelled;
    bool whole = decomposed != QString::fromUcs4(&c, 1);
    for (const char32_t part : decomposed.toUcs4()) {
      if (!whole) break;
      if (appendPrinted(part, spelled)) continue;
      if (!isSilent(part)) whole = false;
    }
    out.append(whole && !spelled.isEmpty() ? spelled : QStringLiteral("?"));
  }
  return out;
}

QByteArray ReceiptCharset::encodeLine(const QString& text) {
  QByteArray out = printable(text).toLatin1();
  out.append('\n');
  return out;
}
