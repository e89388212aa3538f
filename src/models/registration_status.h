#pragma once

#include <QString>

#include <optional>

#include "models/json_reader.h"

// The "data" of the registration-status reply.
struct RegistrationStatus {
  QString status;
  std::optional<QString> rejectionReason;
  QString whatsappContact;

  bool isPending() const { return status.toLower() == "pending"; }

  static RegistrationStatus fromJson(const Json& json);
};
