#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "models/sale_response.h"
#include "services/api/api_service.h"
#include "services/printing/printer_service.h"
#include "services/printing/receipt_settings_service.h"
#include "support/receipt_fixtures.h"
#include "support/run_task.h"

using kaveron::test::CollectingSink;
using kaveron::test::runTask;

namespace {

QByteArray init() { return PrinterService::_receiptInitBytes(); }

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

  static void useSettings(const ReceiptSettings& s) { ReceiptSettingsService::instance()._cacheSettings(s); }

  static QByteArray printSale(const ReceiptData& data, bool expected = true) {
    CollectingSink sink;
    EXPECT_EQ(runTask(PrinterService::instance()._printRawSaleReceipt(sink, data)), expected);
    return sink.bytes();
  }
  static QByteArray printTest() {
    CollectingSink sink;
    EXPECT_TRUE(runTask(PrinterService::instance()._printRawTestReceipt(sink)));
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
  return ReceiptData(Json::parse(R"({
    "invoice_number": "INV-20250301-0042",
    "subtotal": 100000.0,
    "discount_amount": 10000.0,
    "tax_amount": 9900.0,
    "grand_total": 99900.0,
    "payment_method": "qris",
    "amount_paid": 99900.0,
    "change_amount": 0.0,
    "points_earned": 0,
    "cashier_name": "Kasir",
    "customer_name": null,
    "is_reprint": true,
    "items": [
      {"product_name": "Nasi Goreng Spesial", "quantity": 2, "unit_price": 35000.0, "variant_name": null},
      {"product_name": "Es Teh Manis", "quantity": 3, "unit_price": 10000.0, "variant_name": null}
    ]
  })"));
}

ReceiptData plainSale() {
  return ReceiptData(Json::parse(R"({
    "invoice_number": "INV-1", "subtotal": 15000.0, "discount_amount": 0.0, "tax_amount": 0.0,
    "grand_total": 15000.0, "payment_method": "cash", "amount_paid": 15000.0, "change_amount": 0.0,
    "points_earned": 0, "cashier_name": "Kasir", "customer_name": null,
    "items": [{"product_name": "Teh", "quantity": 3, "unit_price": 5000.0, "variant_name": null, "modifiers": []}]
  })"));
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
      "Terima kasih atas kunjungan Anda!",
      "Barang yang sudah dibeli tidak dapat dikembalikan",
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

TEST_F(ReceiptLayoutTest, SwitchesAndZeroAmounts) {
  struct Case {
    const char* name;
    void (*tweak)(ReceiptSettings&);
    const char* present;
    const char* absent;
  } cases[] = {
      {"payment method off drops payment, change and their separator", [](ReceiptSettings& s) { s.showPaymentMethod = false; },
       nullptr, "Bayar ("},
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
  EXPECT_EQ(lines[bayar + 2], "Terima kasih atas kunjungan Anda!");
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
    EXPECT_EQ(PrinterService::_centerText(c.text, c.width), c.expected);
  }
  for (auto [mm, w] : {std::pair{58, 32}, {76, 40}, {80, 48}, {100, 32}}) EXPECT_EQ(PrinterService::_lineWidth(mm), w);
}

TEST_F(ReceiptLayoutTest, WronglyTypedValuesFailTheWholeReceipt) {
  useSettings(storeSettings("58mm"));
  struct Case {
    const char* name;
    const char* key;
    Json value;
    bool inItem;
  } cases[] = {
      {"integer grand total", "grand_total", 35000, false},
      {"integer unit price", "unit_price", 15000, true},
      {"text subtotal", "subtotal", "35000", false},
      {"real points", "points_earned", 3.0, false},
      {"number as invoice", "invoice_number", 7, false},
      {"items not a list", "items", "none", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json values = kaveron::test::goldenSale58().values();
    if (c.inItem) {
      values["items"][0][c.key] = c.value;
    } else {
      values[c.key] = c.value;
    }
    CollectingSink sink;
    EXPECT_FALSE(runTask(PrinterService::instance()._printRawSaleReceipt(sink, ReceiptData(values))));
    EXPECT_EQ(sink.bytes(), init()) << "no text line is sent once the record fails";
    EXPECT_EQ(sink.flushes(), 0);
  }
  expectGolden("sale_integer_amount_fails", [] {
    Json values = kaveron::test::goldenSale58().values();
    values["amount_paid"] = 50000;
    CollectingSink sink;
    runTask(PrinterService::instance()._printRawSaleReceipt(sink, ReceiptData(values)));
    return sink.bytes();
  }());
}

TEST_F(ReceiptLayoutTest, MissingValuesTakeTheirFallbacks) {
  useSettings(storeSettings("58mm"));
  const QStringList lines = textLines(printSale(ReceiptData(Json::parse(R"({"customer_name": "", "items": [{}]})"))));
  for (const char* line : {"No. Invoice : N/A", "Kasir       : Kasir", "Pelanggan  : ", "Item x0",
                           "                   Rp0", "Subtotal   : Rp0", "Bayar (Cash) : Rp0"}) {
    EXPECT_TRUE(lines.contains(line)) << line;
  }
}

TEST_F(ReceiptLayoutTest, FailingFlushReportsFailure) {
  useSettings(storeSettings("58mm"));
  CollectingSink sink;
  sink.failFlush();
  EXPECT_FALSE(runTask(PrinterService::instance()._printRawSaleReceipt(sink, kaveron::test::goldenSale58())));
  CollectingSink testSink;
  testSink.failFlush();
  EXPECT_FALSE(runTask(PrinterService::instance()._printRawTestReceipt(testSink)));
}

TEST_F(ReceiptLayoutTest, CharacterMapping) {
  struct Case {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {"Kopi 'Senja'", "Kopi 'Senja'\n"},
      {QString::fromUtf8("Caf\u00e9 \u00d1"), "Caf\xe9 \xd1\n"},  // Latin-1 stays byte-identical
      {QString::fromUtf8("\u2018a\u2019 \u201cb\u201d \u201bc"), "'a' \"b\" 'c\n"},
      {QString::fromUtf8("1\u20132\u20143\u2026"), "1-2-3...\n"},
      {QString::fromUtf8("\u011b\u010a"), "??\n"},  // low bytes 0x1B and 0x0A: neither ESC nor a feed
      {QString::fromUtf8("a\x1b@b\x7f" "c\td"), "a?@b?c?d\n"},
      // Beyond Latin-1 and the mapping: one "?" each, a surrogate pair too,
      // never the low byte ("\u0151" was "Q", "\u20ac" was "\xac").
      {QString::fromUtf8("\u4e2d"), "?\n"},
      {QString::fromUtf8("\u0151 \u20ac"), "? ?\n"},
      {QString::fromUtf8("a\U0001F600b"), "a?b\n"},
      {"Jl. Merdeka 1\nJakarta", "Jl. Merdeka 1\nJakarta\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(PrinterService::_encodeLine(c.text), c.bytes);
  }

  ReceiptSettings s = storeSettings("58mm");
  s.storeName = QString::fromUtf8("Kopi \u201cSenja\u201d \u2013 Caf\u00e9");
  useSettings(s);
  ReceiptData data(Json::parse(R"({"invoice_number": "INV-\u001d\u001bx", "customer_name": "O\u201dNeil",
      "items": [{"product_name": "Es \u201bJeruk\u201b", "quantity": 1, "unit_price": 8000.0}]})"));
  const QByteArray bytes = printSale(data);
  EXPECT_EQ(bytes.left(8), init());
  const QByteArray body = bytes.mid(8);
  for (char c : body) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "control byte " << int(b);
  }
  expectGolden("sale_58mm_character_mapping", bytes);
}

// A name is one line on the receipt: a line break or tab in it cannot start
// a line of its own (such as a forged total). The address keeps its breaks.
TEST_F(ReceiptLayoutTest, OneLineFieldsAndUnmappedCharacters) {
  const struct {
    QString text;
    QString printed;
  } cases[] = {
      {"Es\nTOTAL : Rp1", "Es TOTAL : Rp1"},
      {"a\r\nb\rc\td", "a b c d"},
      {QString::fromUtf8("a\u2028b\u2029c"), "a b c"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(PrinterService::_oneLine(c.text), c.printed);
  }

  ReceiptSettings s = storeSettings("58mm");
  s.storeAddress = QStringLiteral("Jl. Merdeka 1\nJakarta");
  useSettings(s);
  ReceiptData data(Json::parse(R"({"invoice_number": "INV-1", "cashier_name": "Rina",
      "customer_name": "Budi\nTOTAL : Rp1", "payment_method": "Tunai\t\u20ac",
      "items": [{"product_name": "Kopi\r\nTOTAL : Rp1 \u0151", "quantity": 1, "unit_price": 8000.0,
                 "modifiers": ["+ Gula\nTOTAL : Rp1", "+ \ud83d\ude00"]}],
      "subtotal": 8000.0, "grand_total": 8000.0, "amount_paid": 10000.0, "change_amount": 2000.0})"));
  const QByteArray bytes = printSale(data);
  const QList<QByteArray> lines = bytes.mid(8).split('\n');
  int totals = 0;
  for (const QByteArray& l : lines) totals += l.trimmed().startsWith("TOTAL") ? 1 : 0;
  EXPECT_EQ(totals, 1) << "only the real total starts a line:\n" << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("Jl. Merdeka 1\n")) << "the address keeps its line break";
  EXPECT_TRUE(bytes.contains("+ ?\n")) << "an emoji prints as one \"?\"";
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
  const QString logo = dir.filePath("logo.pgm");
  {
    QFile f(logo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pgm(64, 8));
  }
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
  } cases[] = {
      {"58 mm: 384 dots", "58mm", logo, true, 48},
      {"76 mm: 480 dots", "76mm", logo, true, 60},
      {"80 mm: 576 dots", "80mm", logo, true, 72},
      {"switch off", "58mm", logo, false, 0},
      {"missing file", "58mm", dir.filePath("none.png"), true, 0},
      {"not a picture", "58mm", junk, true, 0},
      {"a folder", "58mm", dir.path(), true, 0},
      {"UNC path", "58mm", "\\\\printserver\\share\\logo.png", true, 0},
      {"network URL", "58mm", "http://127.0.0.1:9/logo.png", true, 0},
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
      EXPECT_TRUE(afterInit.startsWith(PrinterService::_encodeLine(
          PrinterService::_centerText("Kopi Senja", PrinterService::_lineWidth(s.paperSizeMm())))))
          << "no logo and no extra line feed";
      continue;
    }
    // GS v 0, normal density, width in bytes, height in dots.
    ASSERT_GE(afterInit.size(), 8);
    EXPECT_EQ(afterInit.left(4), QByteArray("\x1D\x76\x30\x00", 4));
    EXPECT_EQ(int(quint8(afterInit[4])) | (int(quint8(afterInit[5])) << 8), c.rowBytes);
    const int rows = int(quint8(afterInit[6])) | (int(quint8(afterInit[7])) << 8);
    EXPECT_EQ(rows, c.rowBytes * 8 / 8) << "the picture keeps its 8:1 shape";
    const qsizetype end = 8 + qsizetype(rows) * c.rowBytes;
    ASSERT_GT(afterInit.size(), end);
    EXPECT_EQ(afterInit[end], '\n') << "the block ends with one line feed";
    const QByteArray raster = afterInit.mid(8, end - 8);
    EXPECT_TRUE(raster.contains(char(0xFF)) && raster.contains(char(0x00))) << "dark left, light right";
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
