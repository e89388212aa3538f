#pragma once

#include <QString>

#include "models/json_reader.h"

// The "data" of the owner-registration reply.
struct RegistrationPendingResult {
  QString registrationNo;
  QString token;
  QString businessName;
  QString slug;
  QString status;
  QString message;

  static RegistrationPendingResult fromJson(const Json& json);
};
