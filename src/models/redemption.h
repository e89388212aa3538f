#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "models/json_reader.h"

// A customer's reward claim waiting to be handed over (or already handed).
struct Redemption {
  qint64 id = 0;
  qint64 pointsUsed = 0;
  QString status = QStringLiteral("pending");
  std::optional<QDateTime> redeemedAt;  // local time
  std::optional<QDateTime> createdAt;   // local time
  QString customerName = QStringLiteral("Pelanggan");
  QString phone;
  QString rewardName = QStringLiteral("Reward");
  QString rewardType = QStringLiteral("point");
  std::optional<qint64> stock;  // absent: no limit given

  static Redemption fromJson(const Json& json);

  bool isPending() const { return status == QLatin1String("pending"); }
  bool isStamp() const { return rewardType == QLatin1String("stamp"); }
  QString unitLabel() const { return isStamp() ? QStringLiteral("stamp") : QStringLiteral("poin"); }
  bool rewardSoldOut() const { return stock && *stock <= 0; }
};
