#include "screens/pos/bills/bill_rules.h"

#include <QCryptographicHash>

#include "models/formatters.h"
#include "services/http/http_error.h"

BillInfoResult BillRules::billInfo(const QString& name, const QString& guests) {
  return BillInfoResult{name.trimmed(), readGuestCount(guests)};
}

std::optional<qint64> BillRules::readGuestCount(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

Json BillRules::saveBody(const QList<CartItem>& cart, const std::optional<Customer>& customer, const BillInfoResult& info,
                         DiscountType discountType, double discountValue, double discountAmount) {
  Json body = Json::object();
  if (customer) body["customer_id"] = customer->id;
  const QString name = info.orderName.trimmed();
  if (!name.isEmpty()) body["order_name"] = JsonRead::toStd(name);
  if (info.guestCount && *info.guestCount > 0) body["guest_count"] = *info.guestCount;
  if (discountAmount > 0) {
    body["discount_amount"] = discountAmount;
    body["discount_type"] = discountType == DiscountType::percent ? "percent" : "flat";
    body["discount_value"] = discountValue;
  }
  Json items = Json::array();
  for (const CartItem& line : cart) items.push_back(line.toSaleItem());
  body["items"] = std::move(items);
  return body;
}

Json BillRules::addItemsBody(qint64 version, const QList<CartItem>& cart) {
  Json items = Json::array();
  for (const CartItem& line : cart) items.push_back(line.toSaleItem());
  Json body = Json::object();
  body["version"] = version;
  body["items"] = std::move(items);
  return body;
}

Json BillRules::settleBody(qint64 version, const PaymentResult& payment, const std::optional<QString>& loyaltyType,
                           const std::optional<AppliedVoucher>& voucher) {
  Json body = Json::object();
  body["version"] = version;
  body["payment_method"] = JsonRead::toStd(payment.paymentMethod);
  body["amount_paid"] = double(payment.amountPaid);
  if (loyaltyType) body["loyalty_type"] = JsonRead::toStd(*loyaltyType);
  if (voucher) body["voucher_code"] = JsonRead::toStd(voucher->code);
  return body;
}

QByteArray BillRules::saveFingerprint(const Json& body) {
  Json kept = body;
  kept.erase("order_name");
  kept.erase("guest_count");
  return QCryptographicHash::hash(QByteArray::fromStdString(kept.dump()), QCryptographicHash::Sha256);
}

QByteArray BillRules::settleFingerprint(qint64 billId, const Json& body) {
  Json kept = body;
  kept.erase("payment_method");
  kept.erase("amount_paid");
  kept["bill"] = billId;
  return QCryptographicHash::hash(QByteArray::fromStdString(kept.dump()), QCryptographicHash::Sha256);
}

QString BillRules::elapsedFrom(const std::optional<QDateTime>& openedAt, const QDateTime& now) {
  if (!openedAt || !openedAt->isValid()) return QString();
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
  if (!elapsed.isEmpty()) text += QStringLiteral(" • ") + elapsed;
  return text;
}

QString BillRules::bannerTitle(const std::optional<QString>& label) {
  return QStringLiteral("Bill: ") + (label && !label->isEmpty() ? *label : QStringLiteral("-"));
}

QString BillRules::bannerSubtitle(qsizetype sentLines, double billTotal) {
  return QString::number(sentLines) + QStringLiteral(" item terkirim • ") + formatRupiah(billTotal);
}

QString BillRules::failureText(const std::exception& error, const QString& fixedText) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  if (!http) return QString::fromUtf8(kNotHttpText);
  const std::optional<QString> message = http->serverMessage();
  if (message && !message->trimmed().isEmpty()) return *message;
  return fixedText;
}

bool BillRules::roundApplied(qint64 sentVersion, qsizetype knownLines, qsizetype sentLines, const OpenBill& reread) {
  return sentLines > 0 && reread.version > sentVersion && reread.items.size() >= knownLines + sentLines;
}
