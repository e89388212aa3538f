#pragma once

#include <QString>

#include "models/json_reader.h"

// The "data" of the owner-registration reply: what the pending page shows
// and the token it polls the status with.
struct RegistrationPendingResult {
  QString registrationNo;
  QString token;
  QString businessName;
  QString slug;
  QString status;
  QString message;

  // Every field takes any JSON value as text, so this never fails on a
  // value's type; only a "data" that is not an object does.
  static RegistrationPendingResult fromJson(const Json& json);

  bool operator==(const RegistrationPendingResult&) const = default;
};
