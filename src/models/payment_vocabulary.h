#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "models/payment_method.h"

// The payment methods the program has words for, in one table that every
// label, filter and breakdown reads: the history and the transaction detail,
// the daily report with its filter and breakdown, the laundry's method sheet
// and the payment page's icons. Colours are the palette's values as plain
// ARGB numbers and icons are names under assets/icons, so that the table
// stays below the screens.
//
// Servers write a method in many ways ("Debit-Card", " cash"); the table holds
// each spelling as the report reads it: trimmed, lower case, "_" for "-".

// Another way servers write a method.
struct PaymentAlias {
  QString spelling;
  // The history's word for it; empty: the history shows the text as sent.
  QString label;
  // The report's breakdown sums it on a row of its own ("debit", labelled as
  // its method), not under its method's code ("debit_card").
  bool ownReportRow = false;
};

struct PaymentKind {
  // What the laundry sends and the report's filter keys on.
  QString code;
  QList<PaymentAlias> aliases;
  // The history's word for the code; empty: the history shows it as sent.
  QString label;
  // The report's rows, chips and filter, and the laundry's sheet.
  QString reportLabel;
  // The report's dot and chip, as ARGB.
  quint32 colour = 0;
  // The report filter's icon.
  QString icon;
  // The payment page's icon for a tenant's method whose code holds this
  // kind's code, one of its aliases or one of `words`.
  PaymentMethod::Icon pageIcon = PaymentMethod::Icon::generic;
  // Words of a tenant's own codes ("gopay", "bca_va") that name this kind.
  QStringList words;
  // The payment page tries the kinds by this rank, lowest first: a code that
  // names a card and a wallet brand ("ovo_credit") is a card.
  int pageRank = 0;
};

// What one spelling names.
struct PaymentSpelling {
  // nullptr: no method of the table.
  const PaymentKind* kind = nullptr;
  // The history's word; empty: shown as sent.
  QString label;
  // The row of the report's breakdown it counts on.
  QString reportKey;
};

namespace PaymentVocabulary {

// Every method, in the order the report's filter and the laundry's sheet
// offer them.
const QList<PaymentKind>& kinds();
// A spelling exactly as the table holds it (a code or an alias).
PaymentSpelling read(const QString& spelling);
// The payment page's icon for a method's code, matched in lower case; a
// code the table has no word in gets the generic icon.
PaymentMethod::Icon pageIcon(const QString& code);

}  // namespace PaymentVocabulary
