#pragma once

#include <QString>

#include <optional>

#include "models/json_reader.h"

// A customer of the tenant, with loyalty points overall and at this outlet.
struct Customer {
  qint64 id = 0;
  QString name;
  QString phone;
  qint64 totalPoints = 0;
  QString membershipLevel = QStringLiteral("bronze");
  std::optional<qint64> outletPoints;
  std::optional<QString> outletMembershipLevel;

  static Customer fromJson(const Json& json);

  qint64 pointsAtOutlet() const { return outletPoints.value_or(totalPoints); }
};
