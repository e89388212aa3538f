#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The texts the back-office sale screens show for a sale's status, payment
// method and time. The history, the transaction detail and the daily report
// speak slightly different vocabularies on purpose, so each keeps its own
// functions under its own name; the payment methods' words all come from the
// one table of models/payment_vocabulary.h, and the time texts are shared.
//
// Times are shown in local time: a "created_at" the server wrote with "Z"
// or an offset is held in UTC and converted here, one without a zone is
// already local.

namespace SaleTimes {

// The local wall-clock moment of a sale time.
QDateTime local(const QDateTime& moment);
// "5 Mar 2024, 09:05"; "-" when absent.
QString dateTime(const std::optional<QDateTime>& moment);
// "09:05"; "--:--" when absent.
QString time(const std::optional<QDateTime>& moment);

}  // namespace SaleTimes

// The history's words, also used by the transaction detail for the method.
namespace HistoryLabels {

// The history's word for the lower-cased (not trimmed) method: "cash"
// "Tunai", "debit" "Debit", "credit" "Kredit" and the like; anything the
// table has no word for as sent.
QString paymentLabel(const QString& method);
// completed/success "Selesai", pending "Tertunda", voided/cancelled/canceled
// "Dibatalkan", refunded "Dikembalikan"; anything else as sent, in slate.
QString statusLabel(const QString& status);
QColor statusColor(const QString& status);
// "3 Mar": the range label's dates, without the year.
QString formatShortDate(const QDate& date);
// "5 Mar 2024, 09:05" or "-".
QString formatDate(const std::optional<QDateTime>& moment);

}  // namespace HistoryLabels

// The detail page's shorter status table: "voided" and "refunded" are shown
// as sent, in slate.
namespace DetailLabels {

QString statusLabel(const QString& status);
QColor statusColor(const QString& status);

}  // namespace DetailLabels

// The daily report normalises methods and groups card and e-wallet variants.
namespace ReportLabels {

// Trimmed, lower-cased, "-" to "_"; then an alias the breakdown counts under
// its method becomes the method's code (debit_card "card", e_wallet
// "ewallet"), while "debit", "credit" and "wallet" keep rows of their own.
QString normalizeMethod(const QString& method);
// `filterKey` "all" or a method's code: the method's aliases match it too.
bool methodMatchesFilter(const QString& method, const QString& filterKey);
// The method's report label; anything else as sent, "-" when blank.
QString paymentLabel(const QString& method);
// The method's colour; slate for anything else.
QColor paymentColor(const QString& method);
// "09:05" or "--:--".
QString formatTime(const std::optional<QDateTime>& moment);

}  // namespace ReportLabels
