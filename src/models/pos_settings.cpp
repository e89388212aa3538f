/*
 * Reads and writes the tenant's three till switches. Reading never throws: each switch takes its
 * non-default state only from one exact JSON boolean, and anything else leaves the other state.
 */
#include "models/pos_settings.h"

namespace {

// True only when json is an object holding key as a boolean equal to wanted. A missing key, the
// string "true" or a non-object json all give false.
bool isJson(const Json& object, const char* key, bool wanted) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>() == wanted;
}

}  // namespace

PosSettings PosSettings::fromJson(const Json& json) {
  // Every switch is overwritten below, so the struct defaults never show through fromJson.
  PosSettings s;
  s.allowZeroQty = isJson(json, "allow_zero_qty", true);
  s.requireCustomer = isJson(json, "require_customer", true);
  // Negated so that only an explicit false turns printing off; a missing or malformed value keeps
  // it on.
  s.autoPrintReceipt = !isJson(json, "auto_print_receipt", false);
  return s;
}

Json PosSettings::toJson() const {
  Json body = Json::object();
  body["allow_zero_qty"] = allowZeroQty;
  body["require_customer"] = requireCustomer;
  body["auto_print_receipt"] = autoPrintReceipt;
  return body;
}

PosSettings PosSettings::copyWith(std::optional<bool> allowZero, std::optional<bool> requireCust,
                                  std::optional<bool> autoPrint) const {
  // Starts from a copy and overwrites only the switches passed in; nullopt keeps the current
  // value.
  PosSettings s = *this;
  if (allowZero) s.allowZeroQty = *allowZero;
  if (requireCust) s.requireCustomer = *requireCust;
  if (autoPrint) s.autoPrintReceipt = *autoPrint;
  return s;
}
