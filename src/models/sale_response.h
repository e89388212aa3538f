#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/sale_item_response.h"

// A sale as the server recorded it.
struct SaleResponse {
  qint64 id = 0;
  QString invoiceNumber;
  QString status;
  double subtotal = 0.0;
  double discountAmount = 0.0;
  double taxAmount = 0.0;
  double grandTotal = 0.0;
  QString paymentMethod;
  double amountPaid = 0.0;
  double changeAmount = 0.0;
  qint64 pointsEarned = 0;
  // As written by the server: UTC when the text names a zone, else as is.
  std::optional<QDateTime> createdAt;
  QList<SaleItemResponse> items;
  std::optional<QString> customerName;

  static SaleResponse fromJson(const Json& json);
};
