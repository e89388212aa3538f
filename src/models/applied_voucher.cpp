/*
 * Reads a voucher-validation reply's data into an AppliedVoucher. It starts from the code the till
 * sent and replaces that code, and fills the name, only where the reply carries them as texts.
 */
#include "models/applied_voucher.h"

AppliedVoucher AppliedVoucher::fromValidateResponse(const Json* value, const QString& codeSent) {
  AppliedVoucher v;
  v.code = codeSent;
  // A missing or non-object reply leaves the sent code, a zero discount and no name.
  if (!value || !value->is_object()) return v;
  auto cv = value->find("customer_voucher");
  const bool hasVoucher = cv != value->end() && cv->is_object();
  if (hasVoucher) {
    if (auto code = cv->find("code"); code != cv->end() && code->is_string())
      v.code = JsonRead::toQString(code->get_ref<const std::string&>());
  }
  v.discount = JsonRead::number(*value, "discount");
  if (hasVoucher) {
    if (auto voucher = cv->find("voucher"); voucher != cv->end() && voucher->is_object()) {
      if (auto name = voucher->find("name"); name != voucher->end() && name->is_string())
        v.name = JsonRead::toQString(name->get_ref<const std::string&>());
    }
  }
  return v;
}
