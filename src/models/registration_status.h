#pragma once

#include <QString>

#include <optional>

#include "models/json_reader.h"

// The "data" of the registration-status reply polled by the pending page.
struct RegistrationStatus {
  QString status;
  // Absent when the server gave none or only blanks.
  std::optional<QString> rejectionReason;
  QString whatsappContact;

  static RegistrationStatus fromJson(const Json& json);

  bool isPending() const;

  bool operator==(const RegistrationStatus&) const = default;
};
