#include "models/registration_status.h"

RegistrationStatus RegistrationStatus::fromJson(const Json& json) {
  JsonRead::requireObject(json, "data");
  RegistrationStatus r;
  r.status = JsonRead::anyText(json, "status");
  const QString reason = JsonRead::anyText(json, "rejection_reason").trimmed();
  if (!reason.isEmpty()) r.rejectionReason = reason;
  r.whatsappContact = JsonRead::anyText(json, "whatsapp_contact");
  return r;
}
