/*
 * Exercises the receipt's line breaking and character mapping through table-driven cases, with
 * each case named by SCOPED_TRACE. ReceiptLineBreaker::wrap splits text into lines no wider than a
 * column count. labelAmount, item, addOn and centred are checked for the receipt's own kinds of
 * line. paragraphs and oneLine split text at, or join it across, its line breaks.
 * ReceiptCharset::printable and encodeLine turn text into the printable ASCII that a printer's
 * factory table holds.
 */
#include <gtest/gtest.h>

#include "services/printing/receipt_charset.h"
#include "services/printing/receipt_line_breaker.h"

namespace {

using Breaker = ReceiptLineBreaker;

// keepTail counts the characters at the end of the text that must stay on the last word's line,
// such as the 3 of " x2" or the 4 of " x12". Take "abcdefghijklmnop x2" at width 8: "abcdefgh" is
// cut off first, and "ijklmnop" would then leave " x2" alone, so its last letter moves to give
// "ijklmno" and "p x2".
TEST(ReceiptLineBreakerTest, Wrap) {
  const struct {
    const char* name;
    QString text;
    int width;
    qsizetype keepTail;
    // An empty text yields one empty line, not an empty list.
    QStringList lines;
  } cases[] = {
      {"fits: unchanged, blanks and all", "  a  b  ", 8, 0, {"  a  b  "}},
      {"exactly the width", "abcd efgh", 9, 0, {"abcd efgh"}},
      {"between words", "Terima kasih atas kunjungan Anda!", 32, 0, {"Terima kasih atas kunjungan", "Anda!"}},
      {"blanks at the break dropped", "aaa    bbb", 5, 0, {"aaa", "bbb"}},
      {"a word longer than the line is cut", "abcdefghij kl", 4, 0, {"abcd", "efgh", "ij", "kl"}},
      {"the cut word's tail joins the next", "abcdef g", 4, 0, {"abcd", "ef g"}},
      {"kept tail stays with the last word",
       "Paket Nasi Goreng Seafood Spesial x2",
       32,
       3,
       {"Paket Nasi Goreng Seafood", "Spesial x2"}},
      {"kept tail on a word that fits alone", "Es Teh x12", 7, 4, {"Es", "Teh x12"}},
      {"an over-long last word is cut, its end with the tail", "abcdefghij x2", 8, 3, {"abcdefgh", "ij x2"}},
      {"a word that fits only without the tail gives its last letter to it", "abcdefg x2", 8, 3, {"abcdef", "g x2"}},
      {"the end of a cut word never leaves the tail alone",
       "abcdefghijklmnop x2",
       8,
       3,
       {"abcdefgh", "ijklmno", "p x2"}},
      {"empty", "", 32, 0, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Breaker::wrap(c.text, c.width, c.keepTail), c.lines);
  }
}

TEST(ReceiptLineBreakerTest, LabelsAmountsItemsAndAddOns) {
  // 15 + 8 = 23 columns fits in 32, so the label and the amount share one line.
  EXPECT_EQ(Breaker::labelAmount("Bayar (cash) : ", "Rp50.000", 32), QStringList{"Bayar (cash) : Rp50.000"});
  // 24 + 9 = 33 exceeds 32, so the label's trailing blank is dropped and the amount is
  // right-aligned below it: 23 blanks + 9 = 32.
  EXPECT_EQ(Breaker::labelAmount("Bayar (bank_transfer) : ", "Rp150.000", 32),
            QStringList({"Bayar (bank_transfer) :", QString(23, u' ') + "Rp150.000"}))
      << "never \"Rp150.00\" with a lone 0 below";
  // The label wraps between words by itself, and the amount still closes the block right-aligned:
  // 29 + 3 = 32.
  EXPECT_EQ(Breaker::labelAmount("Bayar (a very long payment method code) : ", "Rp1", 32),
            QStringList({"Bayar (a very long payment", "method code) :", QString(29, u' ') + "Rp1"}));
  // 19 + 17 = 36 does not fit, so the indent shrinks to 15 to give exactly 32 columns instead of a
  // line of blanks with the amount beneath.
  EXPECT_EQ(Breaker::labelAmount(QString(19, u' '), "Rp999.999.999.999", 32),
            QStringList{QString(15, u' ') + "Rp999.999.999.999"})
      << "the unit price's indent leaves no empty line";
  // The minus sign stays attached to the amount: 6 + 18 = 24.
  EXPECT_EQ(Breaker::labelAmount("Diskon     : ", "-Rp999.999.999.999", 24),
            QStringList({"Diskon     :", QString(6, u' ') + "-Rp999.999.999.999"}));

  // The quantity is passed as a number and printed as " x" plus its value, kept with the name's
  // last word.
  EXPECT_EQ(Breaker::item("Kopi", 2, 32), QStringList{"Kopi x2"});
  EXPECT_EQ(Breaker::item("Paket Nasi Goreng Seafood Spesial", 2, 32),
            QStringList({"Paket Nasi Goreng Seafood", "Spesial x2"}));
  EXPECT_EQ(Breaker::addOn("+ Extra Shot", 32), QStringList{"  + Extra Shot"});
  // Continuation lines of an add-on keep the two-blank indent but do not repeat the "+".
  EXPECT_EQ(Breaker::addOn("+ Saus Sambal Matah Bali Ekstra x2", 32),
            QStringList({"  + Saus Sambal Matah Bali", "  Ekstra x2"}));
  EXPECT_EQ(Breaker::addOn("+ Saus Sambal Matah Bali Ekstra Pedas", 32),
            QStringList({"  + Saus Sambal Matah Bali", "  Ekstra Pedas"}));
}

// A name typed with white space at either end: the quantity (or the
// add-on's count) still closes the name's last line, at every paper width
// and for every name length around the point where " x2" stops fitting.
TEST(ReceiptLineBreakerTest, NamesAreTrimmedBeforeTheirQuantity) {
  const struct {
    const char* name;
    QString before;
    QString after;
  } spaces[] = {
      {"trailing blank", "", " "}, {"trailing tab", "", "\t"},    {"trailing CR", "", "\r"}, {"trailing LF", "", "\n"},
      {"leading blank", " ", ""},  {"both ends", " \t", "\r\n "}, {"none", "", ""},
  };
  // " x2" is 3 columns wide, so at length width-3 the name and its quantity just fit on one line,
  // and from width-2 onwards the last word has to move.
  for (const int width : {32, 40, 48}) {
    for (int length = width - 3; length <= width; ++length) {
      // Words of four letters and a blank, cut to the length: the last word
      // may be a single letter.
      QString name;
      while (name.size() < length) name += name.size() % 5 == 4 ? QStringLiteral(" ") : QStringLiteral("a");
      name = name.left(length);
      // Swapping a trailing blank for a letter keeps the generated name's last word non-empty, so
      // the trimmed comparisons below hold.
      if (name.endsWith(' ')) name[name.size() - 1] = u'b';
      for (const auto& space : spaces) {
        SCOPED_TRACE(std::string(space.name) + ", width " + std::to_string(width) + ", length " + std::to_string(length));
        // As the receipt passes it: one line, in its printed form.
        const QString typed = ReceiptCharset::printable(Breaker::oneLine(space.before + name + space.after));
        const QStringList lines = Breaker::item(typed, 2, width);
        for (const QString& line : lines) EXPECT_LE(line.size(), width) << line.toStdString();
        ASSERT_TRUE(lines.last().endsWith(" x2"));
        EXPECT_NE(lines.last(), "x2");
        EXPECT_FALSE(lines.last().startsWith(' '));
        // Joining and simplifying ignores where the breaks fall and checks only the letters and
        // the word order.
        EXPECT_EQ(lines.join(' ').simplified(), name.simplified() + " x2") << "no letter lost, none added";
        EXPECT_FALSE(lines.first().startsWith(' '));

        const QString label = "+ " + ReceiptCharset::printable(Breaker::oneLine(space.before + name + space.after));
        // An add-on's count arrives as part of its label text, unlike item, which takes the
        // quantity separately.
        const QStringList addOn = Breaker::addOn(label + " x2", width);
        for (const QString& line : addOn) EXPECT_LE(line.size(), width) << line.toStdString();
        ASSERT_TRUE(addOn.last().endsWith(" x2"));
        EXPECT_NE(addOn.last().trimmed(), "x2");
        EXPECT_EQ(addOn.join(' ').simplified(), "+ " + name.simplified() + " x2");
      }
    }
  }
}

TEST(ReceiptLineBreakerTest, CentredLineByLine) {
  EXPECT_EQ(Breaker::centred("KAVERON POS", 32), QStringList{QString(10, u' ') + "KAVERON POS"});
  // The text is wrapped first and each piece is centred on its own: the 8 remaining letters get
  // (32 - 8) / 2 = 12 blanks.
  EXPECT_EQ(Breaker::centred(QString(40, u'x'), 32), QStringList({QString(32, u'x'), QString(12, u' ') + "xxxxxxxx"}));
  // The 36-column first line gets (40 - 36) / 2 = 2 blanks, and the 12-letter word gets 14.
  EXPECT_EQ(Breaker::centred("Barang yang sudah dibeli tidak dapat dikembalikan", 40),
            QStringList({"  Barang yang sudah dibeli tidak dapat", QString(14, u' ') + "dikembalikan"}));
}

TEST(ReceiptLineBreakerTest, ParagraphsAndOneLine) {
  // Empty text gives no paragraphs at all, whereas wrap of empty text gives one empty line.
  EXPECT_EQ(Breaker::paragraphs(""), QStringList());
  // "\r\n" counts as a single break, while a lone "\r" or "\n" is one break each.
  EXPECT_EQ(Breaker::paragraphs("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
  // Two separators in a row leave an empty paragraph between them, so blank lines in an address or
  // footer survive.
  EXPECT_EQ(Breaker::paragraphs(QString::fromUtf8("a\u2028b\u2029\x0b"
                                                  "c")),
            QStringList({"a", "b", "", "c"}));
  const struct {
    QString text;
    QString printed;
  } cases[] = {
      {"Es\nTOTAL : Rp1", "Es TOTAL : Rp1"},
      {"a\r\nb\rc\td", "a b c d"},
      {QString::fromUtf8("a\u2028b\u2029c"), "a b c"},
      {"plain", "plain"},
  };
  // Each break or tab becomes a single blank, including "\r\n", so the text after a break can
  // never begin a line of its own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(ReceiptCharset::printable(Breaker::oneLine(c.text)), c.printed);
  }
}

// What every printer's factory table holds is printable ASCII; the rest is
// spelled with it or printed as one "?", never as a control byte.
TEST(ReceiptCharsetTest, PrintedForms) {
  // encodeLine returns the mapped bytes followed by one line feed, which is why every expected
  // value ends in "\n".
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {"Kopi 'Senja' ~{}", "Kopi 'Senja' ~{}\n"},
      {QString::fromUtf8("Caf\u00e9 \u00d1 \u00fc \u00c5 \u00e7"), "Cafe N u A c\n"},
      {QString::fromUtf8("Cafe\u0301"), "Cafe\n"},  // an accent typed as its own mark
      {QString::fromUtf8("Stra\u00dfe \u00c6r\u00f8 \u0141\u00f3d\u017a"), "Strasse AEro Lodz\n"},
      {QString::fromUtf8("\u2018a\u2019 \u201cb\u201d \u201bc \u00abd\u00bb"), "'a' \"b\" 'c \"d\"\n"},
      {QString::fromUtf8("1\u20132\u20143\u2026"), "1-2-3...\n"},
      {QString::fromUtf8("\ufb01 \uff21 \u2122 \u00bd"), "fi A TM 1/2\n"},
      {QString::fromUtf8("a\u00a0b\u2003c\u200bd\u00ade"), "a b cde\n"},
      {QString::fromUtf8("\u011b\u010a"), "eC\n"},  // low bytes 0x1B and 0x0A before: neither ESC nor a feed
      {QString::fromUtf8("a\x1b@b\x7f"
                         "c\td\ne"),
       "a?@b?c d?e\n"},
      {QString::fromUtf8("\u00e9\u00ff\u0080\u009b"), "ey??\n"},  // C1 controls are no letters
      {QString::fromUtf8("\u4e2d \u20ac \uac00"), "? ? ?\n"},
      {QString::fromUtf8("a\U0001F600b \U0001F44D\U0001F3FD \u2764\ufe0f"), "a?b ?? ?\n"},
      {QString(QChar(0xD800)) + "x", "?x\n"},  // a lone surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Comparing whole byte arrays also proves that no control byte, such as ESC, slips into the
    // output.
    EXPECT_EQ(ReceiptCharset::encodeLine(c.text), c.bytes);
  }
}

}  // namespace
