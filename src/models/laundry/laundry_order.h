#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/laundry/laundry_order_item.h"

// One laundry order: taken in, washed, ready, delivered (or cancelled), paid
// once.
struct LaundryOrder {
  qint64 id = 0;
  QString invoiceNumber;
  QString customerName;
  QString customerPhone;
  QString status;
  double total = 0;
  QString paymentStatus = QStringLiteral("unpaid");
  std::optional<QDateTime> createdAt;
  QList<LaundryOrderItem> items;

  bool isPaid() const { return paymentStatus == QLatin1String("paid"); }

  static LaundryOrder fromJson(const Json& json);

  // Any value as its text form, read as an ISO 8601 date or date-time; none
  // when missing, null or unreadable. Never fails.
  static std::optional<QDateTime> parseDate(const Json& object, std::string_view key);
};
