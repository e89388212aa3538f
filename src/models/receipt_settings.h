#pragma once

#include <QString>

#include <optional>

#include "config/preference_keys.h"
#include "models/json_reader.h"

// What a printed receipt shows. Thirteen fields are kept by the back office;
// the logo switch, the customer, loyalty and policy switches, the policy text
// and the paper size live only on this computer. The defaults are those of
// its cache in the preferences store.
struct ReceiptSettings {
  QString storeName;
  QString storeAddress;
  QString storePhone;
  std::optional<QString> logoPath;
  bool showLogo = PreferenceKeys::receiptShowLogo.defaultValue;
  bool showAddress = PreferenceKeys::receiptShowAddress.defaultValue;
  bool showPhone = PreferenceKeys::receiptShowPhone.defaultValue;
  bool showCashier = PreferenceKeys::receiptShowCashier.defaultValue;
  bool showCustomer = PreferenceKeys::receiptShowCustomer.defaultValue;
  bool showLoyalty = PreferenceKeys::receiptShowLoyalty.defaultValue;
  bool showDateTime = PreferenceKeys::receiptShowDateTime.defaultValue;
  bool showPaymentMethod = PreferenceKeys::receiptShowPaymentMethod.defaultValue;
  bool showDiscount = PreferenceKeys::receiptShowDiscount.defaultValue;
  bool showTax = PreferenceKeys::receiptShowTax.defaultValue;
  bool showFooter = PreferenceKeys::receiptShowFooter.defaultValue;
  bool showPolicy = PreferenceKeys::receiptShowPolicy.defaultValue;
  QString footerText = QString::fromUtf8(PreferenceKeys::receiptFooterText.defaultValue);
  QString policyText = QString::fromUtf8(PreferenceKeys::receiptPolicyText.defaultValue);
  QString paperSize = QString::fromUtf8(PreferenceKeys::receiptPaperSize.defaultValue);

  // 58, 76 or 80.
  int paperSizeMm() const;

  // Any value to one of "58mm", "76mm", "80mm"; null (no value) is "58mm".
  static QString normalizePaperSize(const Json& value);
  static QString normalizePaperSize(const QString& value);

  // The server's "data" object. A text field holding a non-text or a switch
  // holding a non-boolean fails the whole read (JsonReadError).
  static ReceiptSettings fromJson(const Json& json);
  Json toJson() const;
  // The thirteen keys the server keeps.
  Json toApiJson() const;

  bool operator==(const ReceiptSettings&) const = default;
};
