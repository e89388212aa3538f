#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The laundry module's fixed words and the small number and date texts its
// three screens share. Pure functions, no widgets.

// "Diterima" for "received" ... ; any other status shows as it is.
QString laundryStatusLabel(const QString& status);
// The status badge's colour; slate for any status outside the table.
QColor laundryStatusColor(const QString& status);

// The button that moves an order one step on.
struct LaundryStatusAction {
  QString label;
  QString status;  // what the status request sends
  bool operator==(const LaundryStatusAction&) const = default;
};
std::optional<LaundryStatusAction> laundryNextAction(const QString& status);
// Delivered and cancelled orders cannot be cancelled; every other status can.
bool laundryCanCancel(const QString& status);

// The buttons of an order card, in their order: the next step, "Bayar" while
// unpaid (also on a cancelled or delivered order), "Batalkan" when allowed.
struct LaundryCardButton {
  enum class Kind { Next, Pay, Cancel };
  Kind kind;
  QString label;
  QString status;  // what a Next or Cancel button sends
};
QList<LaundryCardButton> laundryCardButtons(const QString& status, bool paid);

struct LaundryFilterChip {
  QString label;
  QString status;  // "" for every order
};
const QList<LaundryFilterChip>& laundryFilterChips();

struct LaundryPaymentMethod {
  QString id;  // what requests send
  QString label;
};
// Every payment method of models/payment_vocabulary.h, with its report label.
const QList<LaundryPaymentMethod>& laundryPaymentMethods();
// The label of a method id; an unknown id as it is; "-" for none.
QString laundryPaymentLabel(const QString& methodId);

// Quantities on the board and in the report: "2", "2.5", "1.33".
QString formatQty(double value);
// Quantities typed into the new-order form: "," counts as the decimal point
// and there are no group marks, so "2,5" is two and a half and "1.000" is
// one. Text that is no number (signs, exponents, more than 15 digits) reads 0.
double parseNum(const QString& text);
// The creation time on an order card, in local time: "5 Agt 2025, 09:07";
// "-" for none.
QString formatLaundryDateTime(const std::optional<QDateTime>& time);
