#pragma once

#include <QString>

#include <optional>

#include "models/json_reader.h"

// Paying an open bill (POST "/bills/{id}/settle") at the version the till last saw.
struct SettleBillRequest {
  qint64 version = 0;
  QString paymentMethod;
  double amountPaid = 0.0;
  std::optional<QString> loyaltyType;
  std::optional<QString> voucherCode;

  Json toJson() const;
};
