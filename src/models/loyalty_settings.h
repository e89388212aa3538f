#pragma once

#include <QString>

#include "models/json_reader.h"

// One loyalty programme of the tenant ("point" or "stamp").
struct LoyaltySettings {
  QString loyaltyType = QStringLiteral("point");
  bool isActive = false;

  static LoyaltySettings fromJson(const Json& json);
};
