/*
 * Holds the single table of payment kinds and two lookups over it. read matches a spelling exactly
 * against codes and aliases; pageIcon searches a method code for any substring the kinds know,
 * trying the kinds by page rank. The table is a function-local static, so the PaymentKind pointers
 * that read returns and pageIcon keeps stay valid for the life of the program.
 */
#include "models/payment_vocabulary.h"

#include <algorithm>

namespace PaymentVocabulary {

namespace {

using Icon = PaymentMethod::Icon;

// These are substring tests, not whole-word tests: "bca_va" contains "va" and so names transfer.
// The code is checked first, then the aliases, then the words.
bool names(const PaymentKind& kind, const QString& lowerCode) {
  if (lowerCode.contains(kind.code)) return true;
  for (const PaymentAlias& alias : kind.aliases)
    if (lowerCode.contains(alias.spelling)) return true;
  for (const QString& word : kind.words)
    if (lowerCode.contains(word)) return true;
  return false;
}

}  // namespace

const QList<PaymentKind>& kinds() {
  // Each row: code; aliases (spelling, history label, own breakdown row);
  // history label; report label; colour (the palette's successDark, primary,
  // sky, warning, violet); filter icon; payment page icon; words; page rank.
  // clang-format off
  static const QList<PaymentKind> table = {
      {"cash", {},
       "Tunai", "Tunai", 0xFF16A34Au, "payments", Icon::cash, {"tunai"}, 0},
      {"qris", {},
       "QRIS", "QRIS", 0xFF6366F1u, "qr_code", Icon::qrCode, {"qr"}, 1},
      {"ewallet", {{"e_wallet", "", false}, {"wallet", "", true}},
       "", "E-Wallet", 0xFF0EA5E9u, "wallet", Icon::wallet, {"gopay", "ovo", "dana", "shopee"}, 3},
      {"card", {{"debit_card", "", false}, {"credit_card", "", false}, {"debit", "Debit", true}, {"credit", "Kredit", true}},
       "", "Kartu", 0xFFF59E0Bu, "credit_card", Icon::card, {"kartu"}, 2},
      {"transfer", {{"bank_transfer", "", false}},
       "Transfer", "Transfer", 0xFF8B5CF6u, "account_balance", Icon::bank, {"bank", "va"}, 4},
  };
  // clang-format on
  return table;
}

PaymentSpelling read(const QString& spelling) {
  for (const PaymentKind& kind : kinds()) {
    // Within each kind the code is compared before the aliases, and kinds are tried in table
    // order; the first exact match wins.
    if (spelling == kind.code) return {&kind, kind.label, kind.code};
    for (const PaymentAlias& alias : kind.aliases)
      if (spelling == alias.spelling) return {&kind, alias.label, alias.ownReportRow ? alias.spelling : kind.code};
  }
  // An unknown spelling gives a null kind, an empty label and an empty key.
  return {};
}

PaymentMethod::Icon pageIcon(const QString& code) {
  // Built once, on the first call. With the current ranks the order is cash, qris, card, ewallet,
  // transfer; stable_sort keeps table order for equal ranks.
  static const QList<const PaymentKind*> byRank = [] {
    QList<const PaymentKind*> ranked;
    for (const PaymentKind& kind : kinds()) ranked.append(&kind);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const PaymentKind* a, const PaymentKind* b) { return a->pageRank < b->pageRank; });
    return ranked;
  }();
  // The table's spellings and words are lower case, so the code is lowered before matching.
  const QString lower = code.toLower();
  // For "ovo_credit", card (rank 2) matches the alias "credit" before ewallet (rank 3) matches
  // "ovo", so the card icon is returned.
  for (const PaymentKind* kind : byRank)
    if (names(*kind, lower)) return kind->pageIcon;
  return Icon::generic;
}

}  // namespace PaymentVocabulary
