// The laundry module's fixed words and its number and date texts.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstdlib>
#include <ctime>

#include "screens/laundry/laundry_vocabulary.h"

namespace {

// Each status is checked for its label, colour and card buttons, unpaid and paid. An unknown
// status keeps its own text as label, gets the grey colour and offers pay and cancel, and so does
// a capitalised known status or an empty string.
TEST(LaundryVocabulary, StatusesAndTheirCardButtons) {
  using K = LaundryCardButton::Kind;
  struct Case {
    const char* status;
    const char* label;
    QRgb colour;
    QStringList unpaidButtons;  // the paid card has the same without "Bayar"
  };
  const Case cases[] = {
      {"received", "Diterima", 0xFFF59E0B, {"Proses Cuci", "Bayar", "Batalkan"}},
      {"washing", "Dicuci", 0xFF6366F1, {"Tandai Siap", "Bayar", "Batalkan"}},
      {"ready", "Siap", 0xFF16A34A, {"Tandai Diambil", "Bayar", "Batalkan"}},
      {"delivered", "Diambil", 0xFF64748B, {"Bayar"}},
      {"cancelled", "Dibatalkan", 0xFFDC2626, {"Bayar"}},
      {"Ready", "Ready", 0xFF64748B, {"Bayar", "Batalkan"}},
      {"", "", 0xFF64748B, {"Bayar", "Batalkan"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(laundryStatusLabel(c.status), QString::fromUtf8(c.label));
    EXPECT_EQ(laundryStatusColor(c.status).rgba(), c.colour);
    for (bool paid : {false, true}) {
      SCOPED_TRACE(paid ? "paid" : "unpaid");
      // A paid card is expected to drop only the pay button, so one list serves both cases.
      QStringList expected = c.unpaidButtons;
      if (paid) expected.removeAll("Bayar");
      QStringList labels;
      for (const LaundryCardButton& b : laundryCardButtons(c.status, paid)) {
        labels << b.label;
        // Whatever the status, a cancel button moves the order to cancelled.
        if (b.kind == K::Cancel) {
          EXPECT_EQ(b.status, "cancelled");
        }
      }
      EXPECT_EQ(labels, expected);
    }
  }
  // The first button is the next step: ready goes to delivered, and received goes to washing even
  // when paid.
  const auto ready = laundryCardButtons("ready", false);
  EXPECT_EQ(ready.at(0).kind, K::Next);
  EXPECT_EQ(ready.at(0).status, "delivered");
  EXPECT_EQ(laundryCardButtons("received", true).at(0).status, "washing");
}

TEST(LaundryVocabulary, ChipsAndPaymentMethods) {
  QStringList chips;
  // The order of the chips is checked as well, and the first chip carries an empty status.
  for (const auto& chip : laundryFilterChips()) chips << chip.label + "=" + chip.status;
  EXPECT_EQ(chips, (QStringList{"Semua=", "Diterima=received", "Dicuci=washing", "Siap=ready", "Diambil=delivered",
                                "Dibatalkan=cancelled"}));
  QStringList methods;
  for (const auto& m : laundryPaymentMethods()) methods << m.id + "=" + m.label;
  EXPECT_EQ(methods, (QStringList{"cash=Tunai", "qris=QRIS", "ewallet=E-Wallet", "card=Kartu", "transfer=Transfer"}));

  // An unknown id such as "gopay" comes back unchanged, and an empty id becomes a dash.
  const std::pair<const char*, const char*> labels[] = {{"qris", "QRIS"},   {"cash", "Tunai"}, {"transfer", "Transfer"},
                                                        {"gopay", "gopay"}, {"QRIS", "QRIS"},  {"", "-"}};
  for (const auto& [id, label] : labels) EXPECT_EQ(laundryPaymentLabel(id), label) << id;
}

TEST(LaundryVocabulary, FormatQty) {
  // Quantities round to two decimals and drop trailing zeros: 1.333 gives 1.33, 2.999 rounds to
  // 3.00 and shows 3, and 3.10 shows 3.1.
  const std::pair<double, const char*> cases[] = {{2.0, "2"},     {10.0, "10"},    {0.5, "0.5"}, {3.10, "3.1"},
                                                  {2.5, "2.5"},   {1.333, "1.33"}, {2.999, "3"}, {0.0, "0"},
                                                  {-1.5, "-1.5"}, {12.5, "12.5"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(formatQty(value), text) << value;
}

TEST(LaundryVocabulary, ParseNum) {
  // After trimming, a comma or a dot acts as the decimal mark, so "1.000" reads as 1 and not as a
  // thousand. A text with both marks, words, blanks, inf and nan all give 0.
  const std::pair<const char*, double> cases[] = {{" 2,5 ", 2.5}, {"2.5", 2.5}, {"1.000", 1.0}, {"1,5", 1.5},
                                                  {"1.000,5", 0}, {"abc", 0},   {"", 0},        {"  ", 0},
                                                  {"10", 10},     {"inf", 0},   {"nan", 0}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(parseNum(text), value) << text;
}

TEST(LaundryVocabulary, CardTimeIsLocal) {
  // TZ and tzset make Jakarta the process's local zone from here on. 02:07 UTC plus seven hours
  // gives 09:07.
  qputenv("TZ", "Asia/Jakarta");
  tzset();
  const QDateTime utc(QDate(2025, 8, 5), QTime(2, 7), QTimeZone::utc());
  EXPECT_EQ(formatLaundryDateTime(utc), "5 Agt 2025, 09:07");
  // Late in the UTC evening is the next day in Jakarta.
  EXPECT_EQ(formatLaundryDateTime(QDateTime(QDate(2025, 12, 31), QTime(20, 30), QTimeZone::utc())),
            "1 Jan 2026, 03:30");
  // Both a missing value and an invalid date-time print a dash.
  EXPECT_EQ(formatLaundryDateTime(std::nullopt), "-");
  EXPECT_EQ(formatLaundryDateTime(QDateTime()), "-");
}

}  // namespace
