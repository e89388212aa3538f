/*
 * Reads the polled registration status, keeping a rejection reason only when it has content.
 */
#include "models/registration_status.h"

RegistrationStatus RegistrationStatus::fromJson(const Json& json) {
  JsonRead::requireObject(json, "data");
  RegistrationStatus r;
  r.status = JsonRead::anyText(json, "status");
  if (auto reason = JsonRead::optAnyText(json, "rejection_reason")) {
    // The reason is trimmed and kept only when something remains, so "  " gives none.
    const QString trimmed = reason->trimmed();
    if (!trimmed.isEmpty()) r.rejectionReason = trimmed;
  }
  r.whatsappContact = JsonRead::anyText(json, "whatsapp_contact");
  return r;
}

// The comparison ignores case, so "PENDING" counts as pending.
bool RegistrationStatus::isPending() const { return status.toLower() == QLatin1String("pending"); }
