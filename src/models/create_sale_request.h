/*
 * Declares the sale request that checkout fills in and turns into a body with toJson. The
 * customer, loyalty type, voucher code and order name are optional and are left out of the body
 * when unset.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/cart_item.h"
#include "models/json_reader.h"

// What checkout sends to record one sale.
struct CreateSaleRequest {
  std::optional<qint64> customerId;
  QString paymentMethod;
  double discountAmount = 0.0;
  double taxAmount = 0.0;
  double amountPaid = 0.0;
  qint64 pointsRedeemed = 0;
  std::optional<QString> loyaltyType;
  std::optional<QString> voucherCode;
  std::optional<QString> orderName;
  QList<SaleItemPayload> items;

  Json toJson() const;
};
