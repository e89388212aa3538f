/*
 * Checks the three label tables used by the sales screens: HistoryLabels, DetailLabels and
 * ReportLabels. For each raw status or payment method it compares the label, the colour (RGB only)
 * and, for reports, the normalised method and which payment filters accept it. A last test fixes
 * Jakarta as the local zone and checks that times written in UTC, with an offset or with no zone
 * all display in local time.
 */
#include <gtest/gtest.h>

#include "models/json_reader.h"
#include "sale_fixtures.h"
#include "screens/sales/sale_labels.h"
#include "support/qt_printers.h"

namespace {

// A status with its history label and colour, then its detail label and colour.
struct StatusCase {
  const char* status;
  const char* history;
  QRgb historyColour;
  const char* detail;
  QRgb detailColour;
};

// The history labels voided and refunded; the detail's shorter table shows
// them as sent, in slate.
TEST(SaleLabels, StatusTablesOfTheHistoryAndTheDetail) {
  // Statuses match regardless of case. Any status a table does not know, the empty one included,
  // is shown as written in slate 0x64748B.
  const StatusCase cases[] = {
      {"completed", "Selesai", 0x22C55E, "Selesai", 0x22C55E},
      {"SUCCESS", "Selesai", 0x22C55E, "Selesai", 0x22C55E},
      {"Pending", "Tertunda", 0xF59E0B, "Tertunda", 0xF59E0B},
      {"VOIDED", "Dibatalkan", 0xEF4444, "VOIDED", 0x64748B},
      {"cancelled", "Dibatalkan", 0xEF4444, "Dibatalkan", 0xEF4444},
      {"canceled", "Dibatalkan", 0xEF4444, "Dibatalkan", 0xEF4444},
      {"refunded", "Dikembalikan", 0xF97316, "refunded", 0x64748B},
      {"on_hold", "on_hold", 0x64748B, "on_hold", 0x64748B},
      {"", "", 0x64748B, "", 0x64748B},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(HistoryLabels::statusLabel(c.status), c.history);
    // The mask drops the alpha byte, so only RGB is compared.
    EXPECT_EQ(HistoryLabels::statusColor(c.status).rgb() & 0xFFFFFF, c.historyColour);
    EXPECT_EQ(DetailLabels::statusLabel(c.status), c.detail);
    EXPECT_EQ(DetailLabels::statusColor(c.status).rgb() & 0xFFFFFF, c.detailColour);
  }
}

TEST(SaleLabels, HistoryPaymentLabelsLowerCaseButDoNotTrim) {
  // Matching ignores case, but surrounding spaces are kept, so " cash" is unknown and is returned
  // unchanged; unknown methods keep their spelling.
  const std::pair<const char*, const char*> cases[] = {
      {"cash", "Tunai"},  {"CASH", "Tunai"},    {" cash", " cash"}, {"transfer", "Transfer"}, {"QRIS", "QRIS"},
      {"debit", "Debit"}, {"Credit", "Kredit"}, {"GoPay", "GoPay"}, {"e-wallet", "e-wallet"}, {"", ""},
  };
  for (const auto& [method, label] : cases) EXPECT_EQ(HistoryLabels::paymentLabel(method), label) << method;
}

struct MethodCase {
  const char* method;
  const char* normalised;
  const char* label;
  QRgb colour;
  // The filters that take it, of cash, qris, ewallet, card, transfer.
  const char* matches;
};

TEST(SaleLabels, ReportNormalisesMethodsAndGroupsTheirVariants) {
  // Normalising trims and lower-cases, and "-" or "_" variants collapse into one key ("debit-card"
  // and "Credit_Card" become "card"). Plain "debit", "credit" and "wallet" keep their own keys but
  // share a label and filter with their group. A blank method normalises to "" and is labelled
  // "-".
  const MethodCase cases[] = {
      {"cash", "cash", "Tunai", 0x16A34A, "cash"},
      {" Cash ", "cash", "Tunai", 0x16A34A, "cash"},
      {"debit-card", "card", "Kartu", 0xF59E0B, "card"},
      {"Credit_Card", "card", "Kartu", 0xF59E0B, "card"},
      {"debit", "debit", "Kartu", 0xF59E0B, "card"},
      {"credit", "credit", "Kartu", 0xF59E0B, "card"},
      {"bank-transfer", "transfer", "Transfer", 0x8B5CF6, "transfer"},
      {"E_Wallet", "ewallet", "E-Wallet", 0x0EA5E9, "ewallet"},
      {"e-wallet", "ewallet", "E-Wallet", 0x0EA5E9, "ewallet"},
      {"wallet", "wallet", "E-Wallet", 0x0EA5E9, "ewallet"},
      {"qris", "qris", "QRIS", 0x6366F1, "qris"},
      {"GoPay", "gopay", "GoPay", 0x64748B, ""},
      {"  ", "", "-", 0x64748B, ""},
      {"", "", "-", 0x64748B, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(ReportLabels::normalizeMethod(c.method), c.normalised);
    EXPECT_EQ(ReportLabels::paymentLabel(c.method), c.label);
    EXPECT_EQ(ReportLabels::paymentColor(c.method).rgb() & 0xFFFFFF, c.colour);
    // The "all" filter accepts every method, including blank and unknown ones.
    EXPECT_TRUE(ReportLabels::methodMatchesFilter(c.method, "all"));
    for (const char* filter : {"cash", "qris", "ewallet", "card", "transfer"}) {
      EXPECT_EQ(ReportLabels::methodMatchesFilter(c.method, filter), QString(c.matches) == filter) << filter;
    }
  }
}

// A time the server wrote with "Z" or an offset shows in local time (the
// screens once showed 09:00 WIB as 02:00); one without a zone is local.
TEST(SaleLabels, TimesShowInLocalTimeWhateverZoneTheServerWrote) {
  // "18:30:59.999999Z" plus seven hours is 01:30 on the next day. The fraction is dropped rather
  // than rounded up, "+0000" without a colon is accepted, and a zoneless time is read as local.
  sale_fixtures::useJakartaTime();
  const std::pair<const char*, const char*> cases[] = {
      {"2026-12-15T02:00:00.000000Z", "15 Des 2026, 09:00"}, {"2026-12-15T09:00:00+07:00", "15 Des 2026, 09:00"},
      {"2026-12-15 09:00:00", "15 Des 2026, 09:00"},         {"2026-12-15T18:30:59.999999Z", "16 Des 2026, 01:30"},
      {"2026-08-05T00:05:00+0000", "5 Agt 2026, 07:05"},
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(text);
    const auto moment = JsonRead::parseIsoDate(text);
    ASSERT_TRUE(moment);
    EXPECT_EQ(HistoryLabels::formatDate(moment), shown);
    // formatTime gives the same local HH:mm that ends formatDate's text.
    EXPECT_EQ(ReportLabels::formatTime(moment), QString(shown).right(5));
  }
  // A missing time shows as placeholders instead of a date.
  EXPECT_EQ(HistoryLabels::formatDate(std::nullopt), "-");
  EXPECT_EQ(ReportLabels::formatTime(std::nullopt), "--:--");
  EXPECT_EQ(HistoryLabels::formatShortDate(QDate(2026, 3, 3)), "3 Mar");
  EXPECT_EQ(HistoryLabels::formatShortDate(QDate(2026, 8, 19)), "19 Agt");
}

}  // namespace
