#include "models/money_input.h"

#include <QLocale>

#include "models/formatters.h"

namespace MoneyInput {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The text without blanks around it and without a leading "Rp" or "Rp."
// (any capitals) and the blanks after it.
QStringView number(QStringView text) {
  text = text.trimmed();
  if (text.size() >= 2 && text.left(2).compare(u"rp", Qt::CaseInsensitive) == 0) {
    text = text.mid(2);
    if (text.startsWith(u'.')) text = text.mid(1);
    text = text.trimmed();
  }
  return text;
}

int digitCount(QStringView text) {
  int n = 0;
  for (const QChar c : text)
    if (isAsciiDigit(c)) ++n;
  return n;
}

}  // namespace

Reading read(const QString& text, Fraction fraction) {
  const QStringView typed = number(text);
  if (typed.isEmpty()) return {};
  // Checked first so that an overlong text is named for its length, whatever
  // else is wrong with it.
  if (digitCount(typed) > kMaxDigits) return {std::nullopt, Refusal::tooLong};
  const Reading unreadable{std::nullopt, Refusal::unreadable};

  const qsizetype comma = typed.indexOf(u',');
  const QStringView whole = comma < 0 ? typed : typed.left(comma);
  const QStringView decimals = comma < 0 ? QStringView() : typed.mid(comma + 1);

  // The same number in the C locale's plain form, converted once at the end
  // so that "0,3" reads the real number nearest to three tenths.
  QString plain;
  int group = 0;
  bool grouped = false;
  for (const QChar c : whole) {
    if (c == u'.') {
      // The first group has one to three digits, every later one three.
      if (group == 0 || group > 3 || (grouped && group != 3)) return unreadable;
      grouped = true;
      group = 0;
      continue;
    }
    if (!isAsciiDigit(c)) return unreadable;
    plain.append(c);
    ++group;
  }
  if (group == 0 || (grouped && group != 3)) return unreadable;
  if (comma >= 0) {
    if (decimals.isEmpty() || decimals.size() > 2) return unreadable;
    for (const QChar c : decimals) {
      if (!isAsciiDigit(c)) return unreadable;
      // Whole rupiah has no sen to give: only ",00" stands for none.
      if (fraction == Fraction::wholeRupiah && c != u'0') return unreadable;
    }
    if (fraction == Fraction::sen) plain.append(u'.').append(decimals);
  }
  bool ok = false;
  const double value = QLocale::c().toDouble(plain, &ok);
  if (!ok) return unreadable;
  return {value, Refusal::empty};
}

FieldReading readField(Field field, const QString& text) {
  const bool sen = field == Field::cashBook || field == Field::laundryPrice;
  const Reading reading = read(text, sen ? Fraction::sen : Fraction::wholeRupiah);
  if (field == Field::cashBook) {
    if (!reading.value) {
      switch (reading.refusal) {
        case Refusal::empty:
          // Blanks alone are something typed, just not an amount.
          return {std::nullopt,
                  text.isEmpty() ? QStringLiteral("Masukkan jumlah") : QStringLiteral("Jumlah tidak valid")};
        case Refusal::tooLong: return {std::nullopt, QString::fromUtf8(kTooLong)};
        case Refusal::unreadable: return {std::nullopt, QStringLiteral("Jumlah tidak valid")};
      }
    }
    if (*reading.value <= 0) return {std::nullopt, QStringLiteral("Jumlah harus lebih dari 0")};
    return {reading.value, {}};
  }
  // The other fields read an empty text as 0, as they always have.
  if (reading.value) return {reading.value, {}};
  if (reading.refusal == Refusal::empty) return {0.0, {}};
  switch (field) {
    case Field::cashReceived: return {std::nullopt, QStringLiteral("Jumlah bayar tidak valid: tulis seperti 50.000")};
    case Field::nominalDiscount:
      return {std::nullopt, QStringLiteral("Nilai diskon tidak valid: tulis seperti 15.000")};
    case Field::laundryPrice:
    case Field::cashBook: break;
  }
  return {std::nullopt, QStringLiteral("Harga Satuan tidak valid: tulis seperti 15.000 atau 15.000,50")};
}

bool needsCashConfirmation(double received, double total) { return received > kImplausibleCashFactor * total; }

QString cashConfirmationText(double received, double total) {
  return QStringLiteral("Uang diterima %1, lebih dari 100 kali total %2. Jumlah ini benar?")
      .arg(formatRupiah(received), formatRupiah(total));
}

}  // namespace MoneyInput
