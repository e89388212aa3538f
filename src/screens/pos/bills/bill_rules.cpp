/*
 * Turns bill data, the bill-info fields and errors into the values and strings the bill screens
 * show, as static functions without state.
 */
#include "screens/pos/bills/bill_rules.h"

#include "models/formatters.h"
#include "services/http/http_error.h"

BillInfoResult BillRules::billInfo(const QString& name, const QString& guests) {
  return BillInfoResult{name.trimmed(), readGuestCount(guests)};
}

// " 4 " gives 4 and "-3" gives -3. Empty text and "4 tamu" give none.
std::optional<qint64> BillRules::readGuestCount(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QString BillRules::elapsedFrom(const std::optional<QDateTime>& openedAt, const QDateTime& now) {
  if (!openedAt || !openedAt->isValid()) return QString();
  // The seconds are divided toward zero, and an opening time in the future gives negative minutes,
  // which shows as "baru saja". For example, 125 minutes gives hours 2 and rest 5, so "2j 5m",
  // while 120 gives "2j".
  const qint64 minutes = openedAt->secsTo(now) / 60;
  if (minutes < 1) return QStringLiteral("baru saja");
  if (minutes < 60) return QString::number(minutes) + QStringLiteral("m");
  const qint64 hours = minutes / 60;
  const qint64 rest = minutes % 60;
  if (rest == 0) return QString::number(hours) + QStringLiteral("j");
  return QString::number(hours) + QStringLiteral("j ") + QString::number(rest) + QStringLiteral("m");
}

QString BillRules::cardSubtitle(const OpenBill& bill, const QDateTime& now) {
  QString text = QString::number(bill.itemCount()) + QStringLiteral(" item");
  const QString elapsed = elapsedFrom(bill.openedAt, now);
  // Without a valid opening time the line is only the count, as "3 item".
  if (!elapsed.isEmpty()) text += QStringLiteral(" • ") + elapsed;
  return text;
}

QString BillRules::bannerTitle(const std::optional<QString>& label) {
  // An empty label is shown like no label: "Bill: -".
  return QStringLiteral("Bill: ") + (label && !label->isEmpty() ? *label : QStringLiteral("-"));
}

QString BillRules::bannerSubtitle(qsizetype sentLines, double billTotal) {
  return QString::number(sentLines) + QStringLiteral(" item terkirim • ") + formatRupiah(billTotal);
}

QString BillRules::failureText(const std::exception& error, const QString& fixedText) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  // Any error that is not an HttpError gets the general text, whatever fixedText says.
  if (!http) return QString::fromUtf8(kNotHttpText);
  const std::optional<QString> message = http->serverMessage();
  // A blank or whitespace-only server message falls back to fixedText. A non-blank one is returned
  // untrimmed.
  if (message && !message->trimmed().isEmpty()) return *message;
  return fixedText;
}
