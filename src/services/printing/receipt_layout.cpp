/*
 * Builds the sale and test receipts as lists of lines already in printed form and no wider than
 * the paper. Both start with the same store header; fields pass through ReceiptCharset::printable
 * and long texts through ReceiptLineBreaker, so widths count what actually prints. The width
 * follows the settings' paper size, and the settings' switches pick the optional lines.
 */
#include "services/printing/receipt_layout.h"

#include "models/formatters.h"
#include "services/printing/receipt_charset.h"
#include "services/printing/receipt_line_breaker.h"

namespace {

using Breaker = ReceiptLineBreaker;

// An empty store name prints the fallback name instead, so the header never starts blank.
QString storeNameOf(const ReceiptSettings& s) {
  return s.storeName.isEmpty() ? QString::fromLatin1(ReceiptLayout::kFallbackStoreName) : s.storeName;
}

// A field that prints on one line of its own, in its printed form.
QString field(const QString& text) { return ReceiptCharset::printable(Breaker::oneLine(text)); }

// A settings text line by line as it was typed, each line broken to the
// width and centred or not.
QStringList block(const QString& text, int width, bool centre) {
  // Each typed line is made printable before breaking, so widths count printed characters; an
  // empty text gives no line.
  QStringList out;
  for (const QString& typed : Breaker::paragraphs(text)) {
    const QString line = ReceiptCharset::printable(typed);
    out << (centre ? Breaker::centred(line, width) : Breaker::wrap(line, width));
  }
  return out;
}

// The store's name, address and phone, centred, as both receipts start.
QStringList storeHeader(const ReceiptSettings& s, int width, bool reprint) {
  // The re-print marker stands right under the name; address and phone appear only when switched
  // on and not empty.
  QStringList out = block(storeNameOf(s), width, true);
  if (reprint) out << QStringLiteral(">>> RE-PRINT <<<");
  if (s.showAddress && !s.storeAddress.isEmpty()) out << block(s.storeAddress, width, true);
  if (s.showPhone && !s.storePhone.isEmpty()) out << block(s.storePhone, width, true);
  return out;
}

}  // namespace

int ReceiptLayout::lineWidth(int paperMm) {
  // 80 mm gives 48 characters, 76 mm gives 40, and any other size, 58 included, gives 32.
  if (paperMm == 80) return 48;
  if (paperMm == 76) return 40;
  return 32;
}

QString ReceiptLayout::centerText(const QString& text, int width) {
  // No trailing blanks are added; a 20-character text at width 32 gets (32 - 20) / 2 = 6 blanks in
  // front.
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

QStringList ReceiptLayout::saleLines(const ReceiptSettings& s, const ReceiptData& d, const QDateTime& printedAt) {
  const int w = lineWidth(s.paperSizeMm());
  const QString separator(w, u'=');
  auto amount = [w](const char* label, const QString& value) {
    return Breaker::labelAmount(QString::fromLatin1(label), value, w);
  };
  // text wraps a label with its one-line field value; amount keeps an amount whole and
  // right-aligned when it cannot stand beside its label.
  auto text = [w](const QString& label, const QString& value) { return Breaker::wrap(label + field(value), w); };
  QStringList out = storeHeader(s, w, d.isReprint);
  out << separator;
  out << text(QStringLiteral("No. Invoice : "), d.invoiceNumber);
  // Not wrapped: the 14-character label and a 16-character date with a four-digit year make 30,
  // within even the 32-character line.
  if (s.showDateTime) out << "Tanggal     : " + printDate(printedAt);
  if (s.showCashier) out << text(QStringLiteral("Kasir       : "), d.cashierName);
  if (s.showCustomer && d.customerName) out << text(QStringLiteral("Pelanggan  : "), *d.customerName);
  out << separator;
  for (const ReceiptData::Item& item : d.items) {
    out << Breaker::item(field(item.productName), item.quantity, w);
    // The unit price alone, never multiplied by the quantity.
    out << amount("                   ", formatRupiah(item.unitPrice));
    for (const QString& label : item.modifiers) out << Breaker::addOn(field(label), w);
  }
  out << separator;
  out << amount("Subtotal   : ", formatRupiah(d.subtotal));
  // Discount and tax appear only when switched on and above zero; the discount carries a leading
  // minus.
  if (s.showDiscount && d.discountAmount > 0) out << amount("Diskon     : ", "-" + formatRupiah(d.discountAmount));
  if (s.showTax && d.taxAmount > 0) out << amount("Pajak      : ", formatRupiah(d.taxAmount));
  const QString total = "TOTAL : " + formatRupiah(d.grandTotal);
  // The total is centred when its line fits, else it becomes a label with a right-aligned amount.
  out << (total.size() <= w ? QStringList{centerText(total, w)} : amount("TOTAL : ", formatRupiah(d.grandTotal)));
  out << separator;
  // The payment block closes with its own separator, so switching it off adds none; change prints
  // only when positive.
  if (s.showPaymentMethod) {
    out << Breaker::labelAmount("Bayar (" + field(d.paymentMethod) + ") : ", formatRupiah(d.amountPaid), w);
    if (d.changeAmount > 0) out << amount("Kembalian       : ", formatRupiah(d.changeAmount));
    out << separator;
  }
  if (s.showLoyalty && d.pointsEarned > 0) {
    out << Breaker::wrap("Anda mendapatkan +" + QString::number(d.pointsEarned) + " poin", w);
    out << separator;
  }
  // The sale receipt does not centre the footer and policy.
  if (s.showFooter && !s.footerText.isEmpty()) out << block(s.footerText, w, false);
  if (s.showPolicy && !s.policyText.isEmpty()) out << block(s.policyText, w, false);
  out << centerText(QString::fromLatin1(kBrandLine), w);
  return out;
}

QStringList ReceiptLayout::testLines(const ReceiptSettings& s) {
  const int w = lineWidth(s.paperSizeMm());
  const QString separator(w, u'=');
  QStringList out = storeHeader(s, w, false);
  out << separator;
  // After the shared header the test receipt prints fixed centred lines and the paper size in
  // millimetres; its footer and policy are centred.
  out << centerText(QStringLiteral("TEST PRINT BERHASIL!"), w);
  out << centerText(QStringLiteral("Printer terhubung dengan baik"), w);
  out << centerText("Ukuran kertas: " + QString::number(s.paperSizeMm()) + "mm", w);
  out << separator;
  if (s.showFooter && !s.footerText.isEmpty()) out << block(s.footerText, w, true);
  if (s.showPolicy && !s.policyText.isEmpty()) out << block(s.policyText, w, true);
  out << centerText(QString::fromLatin1(kBrandLine), w);
  return out;
}
