/*
 * Reads one tenant payment method and chooses its page icon: the cash icon by flag, any other icon
 * by looking up the words in its code.
 */
#include "models/payment_method.h"

#include "models/payment_vocabulary.h"

PaymentMethod PaymentMethod::fromJson(const Json& json) {
  JsonRead::requireObject(json, "payment_method");
  PaymentMethod m;
  m.code = JsonRead::text(json, "code");
  m.name = JsonRead::text(json, "name", QStringLiteral("-"));
  m.isCash = JsonRead::boolean(json, "is_cash", false);
  m.isActive = JsonRead::boolean(json, "is_active", true);
  // id is read only to check its type.
  JsonRead::optWhole(json, "id");
  return m;
}

// The isCash flag wins over the code, so a cash method whose code names nothing in the vocabulary
// still gets the cash icon.
PaymentMethod::Icon PaymentMethod::icon() const { return isCash ? Icon::cash : PaymentVocabulary::pageIcon(code); }
