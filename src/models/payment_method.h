#pragma once

#include <QString>

#include "models/json_reader.h"

// One of the tenant's payment methods.
struct PaymentMethod {
  // Which picture the payment page shows for a method.
  enum class Icon { cash, qrCode, card, wallet, bank, generic };

  QString code;
  QString name = QStringLiteral("-");
  bool isCash = false;
  bool isActive = true;

  static PaymentMethod fromJson(const Json& json);
  // A cash method's is the cash icon; any other's comes from the words of
  // its code (PaymentVocabulary::pageIcon).
  Icon icon() const;
};
