#include "models/payment_method.h"

#include <initializer_list>

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (text.contains(QLatin1String(w))) return true;
  return false;
}

}  // namespace

PaymentMethod PaymentMethod::fromJson(const Json& json) {
  JsonRead::requireObject(json, "payment_method");
  PaymentMethod m;
  m.code = JsonRead::text(json, "code");
  m.name = JsonRead::text(json, "name", QStringLiteral("-"));
  m.isCash = JsonRead::boolean(json, "is_cash", false);
  m.isActive = JsonRead::boolean(json, "is_active", true);
  JsonRead::optWhole(json, "id");
  return m;
}

PaymentMethod::Icon PaymentMethod::icon() const {
  const QString c = code.toLower();
  if (isCash || containsAny(c, {"cash", "tunai"})) return Icon::cash;
  if (containsAny(c, {"qris", "qr"})) return Icon::qrCode;
  if (containsAny(c, {"card", "kartu", "debit", "credit"})) return Icon::card;
  if (containsAny(c, {"wallet", "ewallet", "gopay", "ovo", "dana", "shopee"})) return Icon::wallet;
  if (containsAny(c, {"transfer", "bank", "va"})) return Icon::bank;
  return Icon::generic;
}
