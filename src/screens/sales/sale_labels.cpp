/*
 * Turns a sale's raw status, payment method and time into the Indonesian words and colours that
 * the history, the detail page and the daily report show. HistoryLabels and ReportLabels format
 * times through SaleTimes, so those screens convert and format times the same way. Payment words
 * all come from PaymentVocabulary::read. The history looks up the lower-cased method, while the
 * report looks up spellingOf's trimmed, lower-cased, "_"-for-"-" form. Both fall back to the text
 * as sent when the table has no entry.
 */
#include "screens/sales/sale_labels.h"

#include "models/indonesian_months.h"
#include "models/payment_vocabulary.h"
#include "theme/app_palette.h"

namespace SaleTimes {

QDateTime local(const QDateTime& moment) { return moment.toLocalTime(); }

QString dateTime(const std::optional<QDateTime>& moment) {
  // An empty optional and an invalid QDateTime both give "-".
  if (!moment || !moment->isValid()) return QStringLiteral("-");
  const QDateTime shown = local(*moment);
  const QDate d = shown.date();
  // A local moment of 5 March 2024 at 09:05 becomes "5 Mar 2024, 09:05": day without padding,
  // month word, year, then 24-hour time.
  return QStringLiteral("%1 %2 %3, %4")
      .arg(d.day())
      .arg(indonesianMonthAbbreviation(d.month()))
      .arg(d.year())
      .arg(shown.time().toString(QStringLiteral("HH:mm")));
}

QString time(const std::optional<QDateTime>& moment) {
  if (!moment || !moment->isValid()) return QStringLiteral("--:--");
  // "HH:mm" is 24-hour and zero-padded, so 9:05 in the evening reads "21:05".
  return local(*moment).time().toString(QStringLiteral("HH:mm"));
}

}  // namespace SaleTimes

namespace HistoryLabels {

QString paymentLabel(const QString& method) {
  // The method is lower-cased but not trimmed, so " cash" misses the table and comes back as sent.
  const QString label = PaymentVocabulary::read(method.toLower()).label;
  // An empty label means the table has no word; the method returns with its own case kept.
  return label.isEmpty() ? method : label;
}

QString statusLabel(const QString& status) {
  const QString s = status.toLower();
  // Each comparison runs on a lower-cased copy, so "COMPLETED" also matches. An unknown status
  // returns unchanged.
  if (s == QLatin1String("completed") || s == QLatin1String("success")) return QStringLiteral("Selesai");
  if (s == QLatin1String("pending")) return QStringLiteral("Tertunda");
  if (s == QLatin1String("voided") || s == QLatin1String("cancelled") || s == QLatin1String("canceled"))
    return QStringLiteral("Dibatalkan");
  if (s == QLatin1String("refunded")) return QStringLiteral("Dikembalikan");
  return status;
}

QColor statusColor(const QString& status) {
  const QString s = status.toLower();
  if (s == QLatin1String("completed") || s == QLatin1String("success")) return AppPalette::success;
  if (s == QLatin1String("pending")) return AppPalette::warning;
  if (s == QLatin1String("voided") || s == QLatin1String("cancelled") || s == QLatin1String("canceled"))
    return AppPalette::danger;
  if (s == QLatin1String("refunded")) return AppPalette::orange;
  return AppPalette::muted;
}

QString formatShortDate(const QDate& date) {
  // An invalid date gives an empty string.
  if (!date.isValid()) return {};
  return QStringLiteral("%1 %2").arg(date.day()).arg(indonesianMonthAbbreviation(date.month()));
}

QString formatDate(const std::optional<QDateTime>& moment) { return SaleTimes::dateTime(moment); }

}  // namespace HistoryLabels

namespace DetailLabels {

QString statusLabel(const QString& status) {
  const QString s = status.toLower();
  if (s == QLatin1String("completed") || s == QLatin1String("success")) return QStringLiteral("Selesai");
  if (s == QLatin1String("pending")) return QStringLiteral("Tertunda");
  // This table has no "voided" or "refunded", so those statuses come back as sent and get the
  // muted colour below.
  if (s == QLatin1String("cancelled") || s == QLatin1String("canceled")) return QStringLiteral("Dibatalkan");
  return status;
}

QColor statusColor(const QString& status) {
  const QString s = status.toLower();
  if (s == QLatin1String("completed") || s == QLatin1String("success")) return AppPalette::success;
  if (s == QLatin1String("pending")) return AppPalette::warning;
  if (s == QLatin1String("cancelled") || s == QLatin1String("canceled")) return AppPalette::danger;
  return AppPalette::muted;
}

}  // namespace DetailLabels

namespace ReportLabels {

namespace {

// The report's reading of a method: trimmed, lower case, "_" for "-".
QString spellingOf(const QString& method) {
  return method.trimmed().toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
}

// Null when the table has no entry for the normalised spelling.
const PaymentKind* kindOf(const QString& method) { return PaymentVocabulary::read(spellingOf(method)).kind; }

}  // namespace

QString normalizeMethod(const QString& method) {
  const QString spelling = spellingOf(method);
  const PaymentSpelling read = PaymentVocabulary::read(spelling);
  // A known spelling becomes its reportKey. An unknown one stays normalised, e.g. " Debit-Card "
  // becomes "debit_card" before the lookup.
  return read.kind ? read.reportKey : spelling;
}

bool methodMatchesFilter(const QString& method, const QString& filterKey) {
  // "all" matches every method without a lookup.
  if (filterKey == QLatin1String("all")) return true;
  if (normalizeMethod(method) == filterKey) return true;
  // Besides the normalised key, the method's kind code is tried, so an alias whose reportKey
  // differs from its code still passes a filter set to that code.
  const PaymentKind* kind = kindOf(method);
  return kind && kind->code == filterKey;
}

QString paymentLabel(const QString& method) {
  if (const PaymentKind* kind = kindOf(method)) return kind->reportLabel;
  // Blank after trimming gives "-"; otherwise the untrimmed text as sent.
  return method.trimmed().isEmpty() ? QStringLiteral("-") : method;
}

QColor paymentColor(const QString& method) {
  const PaymentKind* kind = kindOf(method);
  // The kind's colour is held as an RGBA integer, so fromRgba keeps its alpha.
  return kind ? QColor::fromRgba(kind->colour) : AppPalette::muted;
}

QString formatTime(const std::optional<QDateTime>& moment) { return SaleTimes::time(moment); }

}  // namespace ReportLabels
