#include "services/printing/receipt_layout.h"

#include "models/formatters.h"

namespace {

QString storeNameOf(const ReceiptSettings& s) {
  return s.storeName.isEmpty() ? QString::fromLatin1(ReceiptLayout::kFallbackStoreName) : s.storeName;
}

}  // namespace

int ReceiptLayout::lineWidth(int paperMm) {
  if (paperMm == 80) return 48;
  if (paperMm == 76) return 40;
  return 32;
}

QString ReceiptLayout::centerText(const QString& text, int width) {
  if (text.size() >= width) return text;
  return QString((width - text.size()) / 2, u' ') + text;
}

QString ReceiptLayout::printDate(const QDateTime& t) {
  const QDate d = t.date();
  const QTime time = t.time();
  auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
  return two(d.day()) + "/" + two(d.month()) + "/" + QString::number(d.year()) + " " + two(time.hour()) + ":" +
         two(time.minute());
}

bool ReceiptLayout::wantsLogo(const ReceiptSettings& s) { return s.showLogo && s.logoPath && !s.logoPath->isEmpty(); }

// A field that is one line on the receipt: a line break or tab inside it
// prints as one blank, so a name cannot start a forged line of its own.
QString ReceiptLayout::oneLine(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    const bool breaks = u == u'\n' || u == u'\r' || u == u'\t' || u == 0x0B || u == 0x0C || u == 0x85 ||
                        u == 0x2028 || u == 0x2029;
    if (!breaks) {
      out.append(text[i]);
      continue;
    }
    if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    out.append(u' ');
  }
  return out;
}

QStringList ReceiptLayout::saleLines(const ReceiptSettings& s, const ReceiptSaleFields& f, const QDateTime& printedAt) {
  const int w = lineWidth(s.paperSizeMm());
  const QString separator(w, u'=');
  QStringList out;
  out << centerText(storeNameOf(s), w);
  if (f.isReprint) out << QStringLiteral(">>> RE-PRINT <<<");
  if (s.showAddress && !s.storeAddress.isEmpty()) out << centerText(s.storeAddress, w);
  if (s.showPhone && !s.storePhone.isEmpty()) out << centerText(s.storePhone, w);
  out << separator;
  out << "No. Invoice : " + oneLine(f.invoiceNumber);
  if (s.showDateTime) out << "Tanggal     : " + printDate(printedAt);
  if (s.showCashier) out << "Kasir       : " + oneLine(f.cashierName);
  if (s.showCustomer && f.customerName) out << "Pelanggan  : " + oneLine(*f.customerName);
  out << separator;
  for (const ReceiptSaleFields::Item& item : f.items) {
    out << oneLine(item.productName) + " x" + QString::number(item.quantity);
    // The unit price alone, never multiplied by the quantity.
    out << QString(19, u' ') + formatRupiah(item.unitPrice);
    for (const QString& label : item.modifiers) out << "  " + oneLine(label);
  }
  out << separator;
  out << "Subtotal   : " + formatRupiah(f.subtotal);
  if (s.showDiscount && f.discount > 0) out << "Diskon     : -" + formatRupiah(f.discount);
  if (s.showTax && f.tax > 0) out << "Pajak      : " + formatRupiah(f.tax);
  out << centerText("TOTAL : " + formatRupiah(f.grandTotal), w);
  out << separator;
  if (s.showPaymentMethod) {
    out << "Bayar (" + oneLine(f.paymentMethod) + ") : " + formatRupiah(f.amountPaid);
    if (f.change > 0) out << "Kembalian       : " + formatRupiah(f.change);
    out << separator;
  }
  if (s.showLoyalty && f.points > 0) {
    out << "Anda mendapatkan +" + QString::number(f.points) + " poin";
    out << separator;
  }
  // Sent as typed: the sale receipt does not centre the footer and policy.
  if (s.showFooter && !s.footerText.isEmpty()) out << s.footerText;
  if (s.showPolicy && !s.policyText.isEmpty()) out << s.policyText;
  out << centerText(QString::fromLatin1(kBrandLine), w);
  return out;
}

QStringList ReceiptLayout::testLines(const ReceiptSettings& s) {
  const int w = lineWidth(s.paperSizeMm());
  const QString separator(w, u'=');
  QStringList out;
  out << centerText(storeNameOf(s), w);
  if (s.showAddress && !s.storeAddress.isEmpty()) out << centerText(s.storeAddress, w);
  if (s.showPhone && !s.storePhone.isEmpty()) out << centerText(s.storePhone, w);
  out << separator;
  out << centerText(QStringLiteral("TEST PRINT BERHASIL!"), w);
  out << centerText(QStringLiteral("Printer terhubung dengan baik"), w);
  out << centerText("Ukuran kertas: " + QString::number(s.paperSizeMm()) + "mm", w);
  out << separator;
  if (s.showFooter && !s.footerText.isEmpty()) out << centerText(s.footerText, w);
  if (s.showPolicy && !s.policyText.isEmpty()) out << centerText(s.policyText, w);
  out << centerText(QString::fromLatin1(kBrandLine), w);
  return out;
}
