/*
 * Reads the owner-registration reply's data object after checking that it is an object. Each field
 * is read as text on its own, and none depends on another.
 */
#include "models/registration_pending_result.h"

RegistrationPendingResult RegistrationPendingResult::fromJson(const Json& json) {
  JsonRead::requireObject(json, "data");
  RegistrationPendingResult r;
  r.registrationNo = JsonRead::anyText(json, "registration_no");
  r.token = JsonRead::anyText(json, "token");
  r.businessName = JsonRead::anyText(json, "business_name");
  r.slug = JsonRead::anyText(json, "slug");
  r.status = JsonRead::anyText(json, "status");
  r.message = JsonRead::anyText(json, "message");
  return r;
}
