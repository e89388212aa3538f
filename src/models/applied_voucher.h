#pragma once

#include <QString>

#include "models/json_reader.h"

// A voucher the server accepted for the current checkout.
struct AppliedVoucher {
  QString code;
  double discount = 0.0;
  QString name;

  // `value` is the reply's "data" (or nullptr); `codeSent` what was asked.
  static AppliedVoucher fromValidateResponse(const Json* value, const QString& codeSent);
};
