/*
 * Converts receipt settings between the struct and JSON. fromJson starts from a default struct and
 * takes each key when it is present, falling back to that default's field. toJson writes every
 * field for the local cache, while toApiJson writes only the server-kept keys; both go through
 * writeJson. Paper size passes through normalizePaperSize on read when present and always on
 * write, and paperSizeMm turns it into millimetres.
 */
#include "models/receipt_settings.h"

namespace {

// A missing logo is written as JSON null; it is neither left out nor written as an empty text.
Json textOrNull(const std::optional<QString>& value) { return value ? Json(JsonRead::toStd(*value)) : Json(nullptr); }

enum class Keys { All, ServerKept };

// Both forms list the keys in field order; the server's form leaves out the
// six that live only on this computer.
Json writeJson(const ReceiptSettings& s, Keys keys) {
  using JsonRead::toStd;
  // Only the full form writes the six keys that stay on this computer; toApiJson leaves them out.
  const bool local = keys == Keys::All;
  Json j = Json::object();
  j["store_name"] = toStd(s.storeName);
  j["store_address"] = toStd(s.storeAddress);
  j["store_phone"] = toStd(s.storePhone);
  j["logo_path"] = textOrNull(s.logoPath);
  if (local) j["show_logo"] = s.showLogo;
  j["show_address"] = s.showAddress;
  j["show_phone"] = s.showPhone;
  j["show_cashier"] = s.showCashier;
  if (local) {
    j["show_customer"] = s.showCustomer;
    j["show_loyalty"] = s.showLoyalty;
  }
  j["show_date_time"] = s.showDateTime;
  j["show_payment_method"] = s.showPaymentMethod;
  j["show_discount"] = s.showDiscount;
  j["show_tax"] = s.showTax;
  j["show_footer"] = s.showFooter;
  if (local) j["show_policy"] = s.showPolicy;
  j["footer_text"] = toStd(s.footerText);
  if (local) {
    j["policy_text"] = toStd(s.policyText);
    j["paper_size"] = toStd(ReceiptSettings::normalizePaperSize(s.paperSize));
  }
  return j;
}

}  // namespace

int ReceiptSettings::paperSizeMm() const {
  QString digits;
  // Only the digits are kept, so "80mm", " 80 mm" and "8 0" all give 80. No digits, or a number
  // too long for toLongLong, gives 58.
  for (const QChar c : paperSize) {
    if (c >= u'0' && c <= u'9') digits.append(c);
  }
  bool ok = false;
  const qint64 n = digits.toLongLong(&ok);
  if (!ok) return 58;
  // Any other number falls back to 58: "100mm" gives 100 and so 58.
  if (n == 76 || n == 80) return int(n);
  return 58;
}

QString ReceiptSettings::normalizePaperSize(const QString& value) {
  const QString v = value.trimmed().toLower();
  // This is a prefix match after trimming, so "80 mm" and "800" both give "80mm". Anything else,
  // including an empty text, gives "58mm".
  if (v.startsWith(u"80")) return QStringLiteral("80mm");
  if (v.startsWith(u"76")) return QStringLiteral("76mm");
  return QStringLiteral("58mm");
}

QString ReceiptSettings::normalizePaperSize(const Json& value) {
  if (value.is_null()) return QStringLiteral("58mm");
  // Non-null values are read through their text form, so the number 76 gives "76mm".
  return normalizePaperSize(JsonRead::textForm(value));
}

ReceiptSettings ReceiptSettings::fromJson(const Json& json) {
  using namespace JsonRead;
  ReceiptSettings d;
  // d holds the defaults that each missing key falls back to.
  ReceiptSettings s;
  s.storeName = text(json, "store_name", d.storeName);
  s.storeAddress = text(json, "store_address", d.storeAddress);
  s.storePhone = text(json, "store_phone", d.storePhone);
  // logo_url is a fallback read only when logo_path is missing.
  std::optional<QString> logo = isMissing(json, "logo_path") ? optAnyText(json, "logo_url")
                                                             : optAnyText(json, "logo_path");
  // An empty logo text counts as no logo, so toJson then writes null.
  if (logo && logo->isEmpty()) logo.reset();
  s.logoPath = logo;
  s.showLogo = boolean(json, "show_logo", d.showLogo);
  s.showAddress = boolean(json, "show_address", d.showAddress);
  s.showPhone = boolean(json, "show_phone", d.showPhone);
  s.showCashier = boolean(json, "show_cashier", d.showCashier);
  s.showCustomer = boolean(json, "show_customer", d.showCustomer);
  s.showLoyalty = boolean(json, "show_loyalty", d.showLoyalty);
  s.showDateTime = boolean(json, "show_date_time", d.showDateTime);
  s.showPaymentMethod = boolean(json, "show_payment_method", d.showPaymentMethod);
  s.showDiscount = boolean(json, "show_discount", d.showDiscount);
  s.showTax = boolean(json, "show_tax", d.showTax);
  s.showFooter = boolean(json, "show_footer", d.showFooter);
  s.showPolicy = boolean(json, "show_policy", d.showPolicy);
  s.footerText = text(json, "footer_text", d.footerText);
  s.policyText = text(json, "policy_text", d.policyText);
  // A present paper_size is normalized; when it is missing, the default is taken as is.
  s.paperSize = isMissing(json, "paper_size") ? d.paperSize : normalizePaperSize(json.at("paper_size"));
  return s;
}

Json ReceiptSettings::toJson() const { return writeJson(*this, Keys::All); }

Json ReceiptSettings::toApiJson() const { return writeJson(*this, Keys::ServerKept); }
