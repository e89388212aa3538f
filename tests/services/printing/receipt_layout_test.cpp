#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "models/formatters.h"
#include "models/sale_response.h"
#include "services/api/api_service.h"
#include "services/printing/escpos_encoder.h"
#include "services/printing/printer_service.h"
#include "services/printing/receipt_charset.h"
#include "services/printing/receipt_layout.h"
#include "services/printing/receipt_settings_service.h"
#include "support/receipt_fixtures.h"
#include "support/run_task.h"

using kaveron::test::CollectingSink;
using kaveron::test::runTask;

namespace {

QByteArray init() { return EscPosEncoder::initBytes(); }

// The text lines after the initialisation bytes, without the final feeds.
QStringList textLines(const QByteArray& bytes) {
  QByteArray body = bytes.mid(8);
  while (body.endsWith('\n')) body.chop(1);
  QStringList lines;
  for (const QByteArray& l : body.split('\n')) lines << QString::fromLatin1(l);
  return lines;
}

ReceiptSettings storeSettings(const char* paper) {
  ReceiptSettings s;
  s.storeName = "Kopi Senja";
  s.storeAddress = "Jl. Merdeka No. 1, Jakarta";
  s.storePhone = "08123456789";
  s.paperSize = paper;
  return s;
}

class ReceiptLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApiService::instance().resetForTesting();  // no client: the settings come from the cache
    PrinterService::instance().setClockForTesting(kaveron::test::goldenPrintTime);
  }
  void TearDown() override { PrinterService::instance().resetForTesting(); }

  static void useSettings(const ReceiptSettings& s) { ReceiptSettingsService::instance().cacheSettings(s); }

  static QByteArray printSale(const ReceiptData& data, bool expected = true) {
    CollectingSink sink;
    EXPECT_EQ(runTask(PrinterService::instance().printRawSaleReceipt(sink, data)), expected);
    return sink.bytes();
  }
  static QByteArray printTest() {
    CollectingSink sink;
    EXPECT_TRUE(runTask(PrinterService::instance().printRawTestReceipt(sink)));
    return sink.bytes();
  }
  static void expectGolden(const QString& name, const QByteArray& bytes) {
    kaveron::test::updateGoldenIfAsked(name, bytes);
    const QByteArray golden = kaveron::test::readGolden(name);
    ASSERT_FALSE(golden.isEmpty()) << "missing golden file " << name.toStdString();
    EXPECT_EQ(bytes, golden) << "got:\n" << bytes.toStdString();
  }
};

ReceiptData reprint80() {
  ReceiptData d;
  d.invoiceNumber = "INV-20250301-0042";
  d.subtotal = 100000.0;
  d.discountAmount = 10000.0;
  d.taxAmount = 9900.0;
  d.grandTotal = 99900.0;
  d.paymentMethod = "qris";
  d.amountPaid = 99900.0;
  d.isReprint = true;
  d.items = {{"Nasi Goreng Spesial", 2, 35000.0, std::nullopt, {}}, {"Es Teh Manis", 3, 10000.0, std::nullopt, {}}};
  return d;
}

ReceiptData plainSale() {
  ReceiptData d;
  d.invoiceNumber = "INV-1";
  d.subtotal = 15000.0;
  d.grandTotal = 15000.0;
  d.paymentMethod = "cash";
  d.amountPaid = 15000.0;
  d.items = {{"Teh", 3, 5000.0, std::nullopt, {}}};
  return d;
}

TEST_F(ReceiptLayoutTest, GoldenReceipts) {
  struct Case {
    const char* golden;
    ReceiptSettings settings;
    std::optional<ReceiptData> sale;  // none: the test receipt
  };
  ReceiptSettings zeroAllOn = storeSettings("58mm");
  ReceiptSettings paymentOff = storeSettings("58mm");
  paymentOff.showPaymentMethod = false;
  ReceiptSettings emptyName = storeSettings("58mm");
  emptyName.storeName = "";
  ReceiptSettings longName = storeSettings("58mm");
  longName.storeName = "Toko Serba Ada Sejahtera Makmur Abadi 40";  // 40 characters
  const Case cases[] = {
      {"sale_58mm_addons_customer_points", storeSettings("58mm"), kaveron::test::goldenSale58()},
      {"reprint_80mm_discount_tax", storeSettings("80mm"), reprint80()},
      {"test_76mm", storeSettings("76mm"), std::nullopt},
      {"sale_58mm_zero_amounts_all_switches_on", zeroAllOn, plainSale()},
      {"sale_58mm_payment_method_off", paymentOff, kaveron::test::goldenSale58()},
      {"sale_58mm_empty_store_name", emptyName, plainSale()},
      {"sale_58mm_store_name_longer_than_width", longName, plainSale()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    useSettings(c.settings);
    const QByteArray bytes = c.sale ? printSale(*c.sale) : printTest();
    ASSERT_TRUE(bytes.startsWith(init()));
    ASSERT_TRUE(bytes.endsWith("Powered by Kaveron\n\n\n\n\n"));
    expectGolden(c.golden, bytes);
  }
}

// The rules the golden files were checked against, stated once more as
// lines so that a regenerated file cannot quietly change them.
TEST_F(ReceiptLayoutTest, LinesOfTheGoldenReceipts) {
  useSettings(storeSettings("58mm"));
  const QStringList sale = textLines(printSale(kaveron::test::goldenSale58()));
  const QStringList expected58 = {
      "           Kopi Senja",
      "   Jl. Merdeka No. 1, Jakarta",
      "          08123456789",
      QString(32, '='),
      "No. Invoice : INV-20250305-0007",
      "Tanggal     : 05/03/2025 09:07",
      "Kasir       : Kasir",
      "Pelanggan  : Budi Santoso",
      QString(32, '='),
      "Kopi Susu Gula Aren x2",
      "                   Rp15.000",
      "  + Extra Shot",
      "  + Oat Milk x2",
      "Roti Bakar x1",
      "                   Rp5.000",
      QString(32, '='),
      "Subtotal   : Rp35.000",
      "        TOTAL : Rp35.000",
      QString(32, '='),
      "Bayar (cash) : Rp50.000",
      "Kembalian       : Rp15.000",
      QString(32, '='),
      "Anda mendapatkan +35 poin",
      QString(32, '='),
      // Too long for 32 columns: broken between words by the receipt.
      "Terima kasih atas kunjungan",
      "Anda!",
      "Barang yang sudah dibeli tidak",
      "dapat dikembalikan",
      "       Powered by Kaveron",
  };
  EXPECT_EQ(sale, expected58);

  useSettings(storeSettings("80mm"));
  const QStringList reprint = textLines(printSale(reprint80()));
  ASSERT_GE(reprint.size(), 3);
  EXPECT_EQ(reprint[1], ">>> RE-PRINT <<<") << "directly under the store name, before the address";
  EXPECT_TRUE(reprint.contains(QString(48, '=')));
  EXPECT_TRUE(reprint.contains("Diskon     : -Rp10.000"));
  EXPECT_TRUE(reprint.contains("Pajak      : Rp9.900"));
  EXPECT_TRUE(reprint.contains("Bayar (qris) : Rp99.900"));
  EXPECT_TRUE(reprint.contains(QString(16, ' ') + "TOTAL : Rp99.900"));
  EXPECT_FALSE(reprint.filter("Kembalian").size());
  EXPECT_FALSE(reprint.filter("Pelanggan").size()) << "a null customer prints no line";
  EXPECT_TRUE(reprint.contains(QString(19, ' ') + "Rp10.000")) << "the unit price, never the line total";
}

// Long fields on every paper and amounts from nothing to the largest a shop
// takes: the printer never has a line to wrap, so no amount, word or item
// quantity is split by its wrap.
TEST_F(ReceiptLayoutTest, LongFieldsNeverOverrunTheLine) {
  const QString storeName = "Warung Makan Sederhana Barokah Jaya Abadi Sentosa Makmur";
  const QString address = "Jl. Jenderal Sudirman Kav. 52-53, Senayan\nKebayoran Baru, Jakarta Selatan 12190";
  const QString phone = "(021) 555-0123 / 0812-3456-7890 / 0856-7890-1234";
  const QString footer = "Terima kasih atas kunjungan Anda! Sampai jumpa lagi di cabang kami yang lain";
  const QString policy = "Barang yang sudah dibeli tidak dapat dikembalikan kecuali ada perjanjian tertulis";
  const QString customer = "Raden Ayu Siti Nurhaliza Kusumawardhani Prawirodirdjo";
  const QString method = "bank_transfer_virtual_account_mandiri_syariah";
  const struct {
    QString name;
    qint64 quantity;
  } items[] = {
      {"Paket Nasi Goreng Seafood Spesial", 2},
      {"Paket Nasi Goreng Seafood Spesial Pedas Level Lima Ekstra Telur", 12},
      {"Pneumonoultramicroscopicsilicovolcanoconiosislezat", 3},  // one word longer than 48
      {"Kopi", 999999},
  };
  const QString addOn = "+ Saus Sambal Matah Bali Ekstra Pedas Sekali x2";
  const double amounts[] = {0, 5000, 150000, 1000000, 99999999, 999999999999};

  for (const char* paper : {"58mm", "76mm", "80mm"}) {
    ReceiptSettings s = storeSettings(paper);
    s.storeName = storeName;
    s.storeAddress = address;
    s.storePhone = phone;
    s.footerText = footer;
    s.policyText = policy;
    const int w = ReceiptLayout::lineWidth(s.paperSizeMm());
    for (const double amount : amounts) {
      SCOPED_TRACE(std::string(paper) + " " + formatRupiah(amount).toStdString());
      ReceiptData d;
      d.invoiceNumber = "INV-20250305-0007";
      d.subtotal = d.discountAmount = d.taxAmount = d.grandTotal = d.amountPaid = d.changeAmount = amount;
      d.paymentMethod = method;
      d.pointsEarned = qint64(amount);
      d.customerName = customer;
      for (const auto& item : items)
        d.items << ReceiptData::Item{item.name, item.quantity, amount, std::nullopt, {addOn}};

      useSettings(s);
      const QStringList lines = textLines(printSale(d));
      const QString all = lines.join('\n');
      for (const QStringList& receipt : {lines, textLines(printTest())}) {
        for (const QString& line : receipt) EXPECT_LE(line.size(), w) << line.toStdString();
      }
      const QString money = formatRupiah(amount);
      auto endsALine = [&](const QString& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(text); });
      };
      EXPECT_TRUE(endsALine(money)) << "the amount whole on one line:\n" << all.toStdString();
      if (amount > 0) {
        EXPECT_TRUE(endsALine("-" + money)) << "the discount keeps its sign";
      }
      for (const QString& text : {storeName, address, phone, footer, policy, customer, method, addOn}) {
        for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
          if (word.size() > w - 2) continue;  // add-ons stand two blanks in
          const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(word); });
          EXPECT_TRUE(whole) << "word \"" << word.toStdString() << "\" split:\n" << all.toStdString();
        }
      }
      for (const auto& item : items) {
        const QString lastWord = item.name.split(' ').last();
        const QString quantity = " x" + QString::number(item.quantity);
        const bool withTheName = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
          const QString name = l.chopped(std::min(l.size(), quantity.size()));
          return l.endsWith(quantity) && !name.isEmpty() && item.name.endsWith(name);
        });
        EXPECT_TRUE(withTheName) << "the quantity with the end of " << item.name.toStdString() << ":\n"
                                 << all.toStdString();
        if (lastWord.size() <= w) {
          EXPECT_TRUE(all.contains(lastWord + " x" + QString::number(item.quantity)));
        }
      }
    }
  }
}

// Names as typed on a phone, ending in white space: on every paper the
// quantity and an add-on's count close their name's line; and an amount no
// line can hold (only a hostile answer has one) still leaves every line
// within the paper, broken after a group's separator.
TEST_F(ReceiptLayoutTest, TypedNamesAndOverlongAmountsStayWithinThePaper) {
  for (const char* paper : {"58mm", "76mm", "80mm"}) {
    ReceiptSettings s = storeSettings(paper);
    const int w = ReceiptLayout::lineWidth(s.paperSizeMm());
    SCOPED_TRACE(paper);
    ReceiptData d = plainSale();
    const QString name = QString(w - 4, u'a') + " b";  // W-2 letters and blanks
    d.items = {{name + "\n", 2, 5000.0, std::nullopt, {"+ " + name + "\t x2"}},
               {" Teh\r\n", 3, 5000.0, std::nullopt, {}}};
    d.grandTotal = 1e40;
    const QStringList lines = ReceiptLayout::saleLines(s, d, kaveron::test::goldenPrintTime());
    const QString all = lines.join('\n');
    for (const QString& line : lines) EXPECT_LE(line.size(), w) << line.toStdString();
    EXPECT_TRUE(lines.contains("b x2")) << all.toStdString();
    EXPECT_TRUE(lines.contains("  b x2")) << "the add-on's count too:\n" << all.toStdString();
    EXPECT_TRUE(lines.contains("Teh x3")) << all.toStdString();
    EXPECT_FALSE(lines.contains("x2") || lines.contains("  x2")) << all.toStdString();
    // The total's pieces, read back in order, are the amount.
    const qsizetype at = lines.indexOf("TOTAL :");
    ASSERT_GE(at, 0) << all.toStdString();
    QString total;
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].startsWith('='); ++i) total += lines[i].trimmed();
    EXPECT_EQ(total, formatRupiah(1e40));
  }
}

TEST_F(ReceiptLayoutTest, SwitchesAndZeroAmounts) {
  struct Case {
    const char* name;
    void (*tweak)(ReceiptSettings&);
    const char* present;
    const char* absent;
  } cases[] = {
      {"payment method off drops payment, change and their separator",
       [](ReceiptSettings& s) { s.showPaymentMethod = false; }, nullptr, "Bayar ("},
      {"loyalty off", [](ReceiptSettings& s) { s.showLoyalty = false; }, nullptr, "Anda mendapatkan"},
      {"customer off", [](ReceiptSettings& s) { s.showCustomer = false; }, nullptr, "Pelanggan"},
      {"cashier off", [](ReceiptSettings& s) { s.showCashier = false; }, nullptr, "Kasir       :"},
      {"date off", [](ReceiptSettings& s) { s.showDateTime = false; }, nullptr, "Tanggal"},
      {"address off", [](ReceiptSettings& s) { s.showAddress = false; }, nullptr, "Merdeka"},
      {"phone off", [](ReceiptSettings& s) { s.showPhone = false; }, nullptr, "0812"},
      {"footer off", [](ReceiptSettings& s) { s.showFooter = false; }, nullptr, "Terima kasih"},
      {"policy empty", [](ReceiptSettings& s) { s.policyText = ""; }, nullptr, "Barang yang"},
      {"everything on", [](ReceiptSettings&) {}, "Anda mendapatkan +35 poin", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiptSettings s = storeSettings("58mm");
    c.tweak(s);
    useSettings(s);
    const QString text = QString::fromLatin1(printSale(kaveron::test::goldenSale58()));
    if (c.present) {
      EXPECT_TRUE(text.contains(c.present));
    }
    if (c.absent) {
      EXPECT_FALSE(text.contains(c.absent));
    }
  }

  // Zero discount, tax, change and points with every switch on: the payment
  // block keeps its separator, the loyalty block has none.
  useSettings(storeSettings("58mm"));
  const QStringList lines = textLines(printSale(plainSale()));
  const qsizetype bayar = lines.indexOf("Bayar (cash) : Rp15.000");
  ASSERT_GE(bayar, 0);
  EXPECT_EQ(lines[bayar + 1], QString(32, '='));
  EXPECT_EQ(lines[bayar + 2], "Terima kasih atas kunjungan");
  for (const char* gone : {"Diskon", "Pajak", "Kembalian", "Anda mendapatkan"}) {
    EXPECT_TRUE(lines.filter(gone).isEmpty()) << gone;
  }
}

TEST_F(ReceiptLayoutTest, Centring) {
  struct Case {
    QString text;
    int width;
    QString expected;
  } cases[] = {
      {"KAVERON POS", 32, QString(10, ' ') + "KAVERON POS"},
      {"TOTAL : Rp35.000", 48, QString(16, ' ') + "TOTAL : Rp35.000"},
      {QString(32, 'x'), 32, QString(32, 'x')},
      {QString(40, 'x'), 32, QString(40, 'x')},
      {"", 40, QString(20, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(ReceiptLayout::centerText(c.text, c.width), c.expected);
  }
  for (auto [mm, w] : {std::pair{58, 32}, {76, 40}, {80, 48}, {100, 32}}) EXPECT_EQ(ReceiptLayout::lineWidth(mm), w);
}

// A record filled by hand prints the fallbacks of the fields it leaves alone.
TEST_F(ReceiptLayoutTest, FieldsLeftAloneTakeTheirFallbacks) {
  useSettings(storeSettings("58mm"));
  ReceiptData d;
  d.customerName = "";
  d.items = {ReceiptData::Item{}};
  const QStringList lines = textLines(printSale(d));
  for (const char* line : {"No. Invoice : N/A", "Kasir       : Kasir", "Pelanggan  : ", "Item x0",
                           "                   Rp0", "Subtotal   : Rp0", "Bayar (Cash) : Rp0"}) {
    EXPECT_TRUE(lines.contains(line)) << line;
  }
}

TEST_F(ReceiptLayoutTest, FailingFlushReportsFailure) {
  useSettings(storeSettings("58mm"));
  CollectingSink sink;
  sink.failFlush();
  EXPECT_FALSE(runTask(PrinterService::instance().printRawSaleReceipt(sink, kaveron::test::goldenSale58())));
  CollectingSink testSink;
  testSink.failFlush();
  EXPECT_FALSE(runTask(PrinterService::instance().printRawTestReceipt(testSink)));
}

// Letters with marks, typographic punctuation and what no printer table
// holds, on a whole receipt: the bytes after the initialisation are printable
// ASCII and line feeds only, and each text reads as its plain spelling.
TEST_F(ReceiptLayoutTest, LettersPrintAsLetters) {
  ReceiptSettings s = storeSettings("58mm");
  s.storeName = QString::fromUtf8("Café Ñandú");
  s.footerText = QString::fromUtf8("Terima kasih… ‘sampai jumpa’");
  useSettings(s);
  ReceiptData d = plainSale();
  d.invoiceNumber = QString::fromUtf8("INV-x");
  d.customerName = QString::fromUtf8("Müller “Budi”");
  d.items = {{QString::fromUtf8("Crème brûlée ü"), 1, 8000.0, std::nullopt, {QString::fromUtf8("+ 😀 Topping…")}}};
  const QByteArray bytes = printSale(d);
  ASSERT_TRUE(bytes.startsWith(init()));
  for (char c : bytes.mid(init().size())) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7F)) << "byte " << int(b);
  }
  const QStringList lines = textLines(bytes);
  EXPECT_TRUE(lines.contains(ReceiptLayout::centerText("Cafe Nandu", 32)));
  for (const char* line : {"No. Invoice : INV-??x", "Pelanggan  : Muller \"Budi\"", "Creme brulee u x1",
                           "  + ? Topping...", "Terima kasih... 'sampai jumpa'"}) {
    EXPECT_TRUE(lines.contains(line)) << line << "\n" << bytes.toStdString();
  }
  expectGolden("sale_58mm_character_mapping", bytes);
}

// A name is one line on the receipt: a line break or tab in it cannot start
// a line of its own (such as a forged total). The address keeps its breaks.
TEST_F(ReceiptLayoutTest, OneLineFieldsAndUnmappedCharacters) {
  ReceiptSettings s = storeSettings("58mm");
  s.storeAddress = QStringLiteral("Jl. Merdeka 1\nJakarta");
  useSettings(s);
  ReceiptData d;
  d.invoiceNumber = "INV-1";
  d.cashierName = "Rina";
  d.customerName = "Budi\nTOTAL : Rp1";
  d.paymentMethod = QString::fromUtf8("Tunai\t€");
  d.items = {{QString::fromUtf8("Kopi\r\nTOTAL : Rp1 ő"),
              1,
              8000.0,
              std::nullopt,
              {"+ Gula\nTOTAL : Rp1", QString::fromUtf8("+ 😀")}}};
  d.subtotal = 8000.0;
  d.grandTotal = 8000.0;
  d.amountPaid = 10000.0;
  d.changeAmount = 2000.0;
  const QByteArray bytes = printSale(d);
  const QList<QByteArray> lines = bytes.mid(8).split('\n');
  int totals = 0;
  for (const QByteArray& l : lines) totals += l.trimmed().startsWith("TOTAL") ? 1 : 0;
  EXPECT_EQ(totals, 1) << "only the real total starts a line:\n" << bytes.toStdString();
  EXPECT_TRUE(bytes.contains(QString(9, u' ').toLatin1() + "Jl. Merdeka 1\n" + QString(12, u' ').toLatin1() + "Jakarta\n"))
      << "the address centred line by line";
  EXPECT_TRUE(bytes.contains("+ ?\n")) << "an emoji prints as one \"?\"";
  EXPECT_TRUE(bytes.contains("Bayar (Tunai ?) : Rp10.000\n"));
  expectGolden("sale_58mm_one_line_fields_unmapped_characters", bytes);
}

// A small grey picture as PGM, which Qt reads without plug-ins.
QByteArray pgm(int w, int h) {
  QByteArray out = "P5\n" + QByteArray::number(w) + " " + QByteArray::number(h) + "\n255\n";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.append(char((x * 255) / std::max(1, w - 1)));
  return out;
}

TEST_F(ReceiptLayoutTest, LogoBlock) {
  QTemporaryDir dir;
  auto picture = [&](const char* name, int w, int h) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pgm(w, h));
    return path;
  };
  const QString strip = picture("strip.pgm", 64, 8);
  const QString badge = picture("badge.pgm", 120, 120);
  const QString wide = picture("wide.pgm", 800, 100);
  const QString junk = dir.filePath("junk.png");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  struct Case {
    const char* name;
    const char* paper;
    QString path;
    bool showLogo;
    int rowBytes;  // 0: no logo block
    int dotsWide;  // the picture's printed width
    int rows;
  } cases[] = {
      {"58 mm: a strip keeps its size", "58mm", strip, true, 48, 64, 8},
      {"76 mm", "76mm", strip, true, 60, 64, 8},
      {"80 mm", "80mm", strip, true, 72, 64, 8},
      {"a 120 px badge stays 120 dots", "58mm", badge, true, 48, 120, 120},
      {"wider than the paper: shrunk to 384 dots", "58mm", wide, true, 48, 384, 48},
      {"wider than 80 mm paper: 576 dots", "80mm", wide, true, 72, 576, 72},
      {"switch off", "58mm", strip, false, 0, 0, 0},
      {"missing file", "58mm", dir.filePath("none.png"), true, 0, 0, 0},
      {"not a picture", "58mm", junk, true, 0, 0, 0},
      {"a folder", "58mm", dir.path(), true, 0, 0, 0},
      {"UNC path", "58mm", "\\\\printserver\\share\\logo.png", true, 0, 0, 0},
      {"network URL", "58mm", "http://127.0.0.1:9/logo.png", true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiptSettings s = storeSettings(c.paper);
    s.showLogo = c.showLogo;
    s.logoPath = c.path;
    useSettings(s);
    const QByteArray bytes = printTest();
    const QByteArray afterInit = bytes.mid(8);
    if (c.rowBytes == 0) {
      EXPECT_TRUE(afterInit.startsWith(ReceiptCharset::encodeLine(
          ReceiptLayout::centerText("Kopi Senja", ReceiptLayout::lineWidth(s.paperSizeMm())))))
          << "no logo and no extra line feed";
      continue;
    }
    // GS v 0, normal density, width in bytes, height in dots; one band here.
    ASSERT_GE(afterInit.size(), 8);
    EXPECT_EQ(afterInit.left(4), QByteArray("\x1D\x76\x30\x00", 4));
    EXPECT_EQ(int(quint8(afterInit[4])) | (int(quint8(afterInit[5])) << 8), c.rowBytes);
    const int rows = int(quint8(afterInit[6])) | (int(quint8(afterInit[7])) << 8);
    EXPECT_EQ(rows, c.rows) << "the picture keeps its shape";
    const qsizetype end = 8 + qsizetype(rows) * c.rowBytes;
    ASSERT_GT(afterInit.size(), end);
    EXPECT_EQ(afterInit[end], '\n') << "the block ends with one line feed";
    // Dark dots only where the picture stands, centred, dark left, light right.
    const QByteArray raster = afterInit.mid(8, end - 8);
    const int left = (c.rowBytes * 8 - c.dotsWide) / 2;
    int firstDark = c.rowBytes * 8, lastDark = -1, leftHalf = 0, rightHalf = 0;
    for (int x = 0; x < c.rowBytes * 8; ++x) {
      for (int y = 0; y < rows; ++y) {
        if (!(quint8(raster[y * c.rowBytes + x / 8]) & (0x80 >> (x % 8)))) continue;
        firstDark = std::min(firstDark, x);
        lastDark = std::max(lastDark, x);
        (x < left + c.dotsWide / 2 ? leftHalf : rightHalf) += 1;
      }
    }
    EXPECT_EQ(firstDark, left) << "centred";
    EXPECT_LT(lastDark, left + c.dotsWide) << "no wider than the picture";
    EXPECT_GT(leftHalf, 2 * rightHalf);
    EXPECT_TRUE(afterInit.mid(end + 1).startsWith(" "));
  }
}

}  // namespace

namespace {

// What the two writers build prints: every amount of theirs is a real number.
TEST_F(ReceiptLayoutTest, WritersRecordsPrint) {
  useSettings(storeSettings("58mm"));
  const SaleResponse sale = SaleResponse::fromJson(Json::parse(R"({
    "invoice_number": "INV-9", "subtotal": 15000, "grand_total": 15000, "payment_method": "cash",
    "amount_paid": 20000, "change_amount": 5000, "points_earned": 0, "customer": {"name": "Budi"},
    "items": [{"product_name": "Kopi", "quantity": 1, "unit_price": 15000,
               "modifiers": [{"option_name": "Extra Shot", "quantity": 2}]}]})"));
  const QStringList sold = textLines(printSale(ReceiptData::afterSale(sale, 20000)));
  EXPECT_TRUE(sold.contains("Kembalian       : Rp5.000"));
  EXPECT_TRUE(sold.contains("  + Extra Shot x2"));
  EXPECT_TRUE(sold.contains("Pelanggan  : Budi"));
  const QStringList again = textLines(printSale(ReceiptData::forReprint(sale)));
  EXPECT_TRUE(again.contains(">>> RE-PRINT <<<"));
  EXPECT_TRUE(again.contains("Kasir       : Kasir"));
  EXPECT_TRUE(again.filter("Extra Shot").isEmpty()) << "no add-on lines on a reprint";
  EXPECT_TRUE(again.contains("Kembalian       : Rp5.000"));
}

}  // namespace
