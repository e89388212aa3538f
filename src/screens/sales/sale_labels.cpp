#include "screens/sales/sale_labels.h"

#include "models/indonesian_months.h"
#include "theme/app_palette.h"

namespace SaleTimes {

QDateTime local(const QDateTime& moment) { return moment.toLocalTime(); }

QString dateTime(const std::optional<QDateTime>& moment) {
  if (!moment || !moment->isValid()) return QStringLiteral("-");
  const QDateTime shown = local(*moment);
  const QDate d = shown.date();
  return QStringLiteral("%1 %2 %3, %4")
      .arg(d.day())
      .arg(indonesianMonthAbbreviation(d.month()))
      .arg(d.year())
      .arg(shown.time().toString(QStringLiteral("HH:mm")));
}

QString time(const std::optional<QDateTime>& moment) {
  if (!moment || !moment->isValid()) return QStringLiteral("--:--");
  return local(*moment).time().toString(QStringLiteral("HH:mm"));
}

}  // namespace SaleTimes

namespace HistoryLabels {

QString paymentLabel(const QString& method) {
  const QString m = method.toLower();
  if (m == QLatin1String("cash")) return QStringLiteral("Tunai");
  if (m == QLatin1String("transfer")) return QStringLiteral("Transfer");
  if (m == QLatin1String("qris")) return QStringLiteral("QRIS");
  if (m == QLatin1String("debit")) return QStringLiteral("Debit");
  if (m == QLatin1String("credit")) return QStringLiteral("Kredit");
  return method;
}

QString statusLabel(const QString& status) {
  const QString s = status.toLower();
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

QString normalizeMethod(const QString& method) {
  QString m = method.trimmed().toLower();
  m.replace(QLatin1Char('-'), QLatin1Char('_'));
  if (m == QLatin1String("e_wallet")) return QStringLiteral("ewallet");
  if (m == QLatin1String("debit_card") || m == QLatin1String("credit_card")) return QStringLiteral("card");
  if (m == QLatin1String("bank_transfer")) return QStringLiteral("transfer");
  return m;
}

bool methodMatchesFilter(const QString& method, const QString& filterKey) {
  if (filterKey == QLatin1String("all")) return true;
  const QString m = normalizeMethod(method);
  if (filterKey == QLatin1String("card"))
    return m == QLatin1String("card") || m == QLatin1String("debit") || m == QLatin1String("credit");
  if (filterKey == QLatin1String("ewallet")) return m == QLatin1String("ewallet") || m == QLatin1String("wallet");
  return m == filterKey;
}

QString paymentLabel(const QString& method) {
  const QString m = normalizeMethod(method);
  if (m == QLatin1String("cash")) return QStringLiteral("Tunai");
  if (m == QLatin1String("qris")) return QStringLiteral("QRIS");
  if (m == QLatin1String("ewallet") || m == QLatin1String("wallet")) return QStringLiteral("E-Wallet");
  if (m == QLatin1String("card") || m == QLatin1String("debit") || m == QLatin1String("credit"))
    return QStringLiteral("Kartu");
  if (m == QLatin1String("transfer")) return QStringLiteral("Transfer");
  return method.trimmed().isEmpty() ? QStringLiteral("-") : method;
}

QColor paymentColor(const QString& method) {
  const QString m = normalizeMethod(method);
  if (m == QLatin1String("cash")) return AppPalette::successDark;
  if (m == QLatin1String("qris")) return AppPalette::primary;
  if (m == QLatin1String("ewallet") || m == QLatin1String("wallet")) return AppPalette::sky;
  if (m == QLatin1String("card") || m == QLatin1String("debit") || m == QLatin1String("credit"))
    return AppPalette::warning;
  if (m == QLatin1String("transfer")) return AppPalette::violet;
  return AppPalette::muted;
}

QString formatTime(const std::optional<QDateTime>& moment) { return SaleTimes::time(moment); }

}  // namespace ReportLabels
