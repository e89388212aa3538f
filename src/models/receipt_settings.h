#pragma once

#include <QString>

#include <optional>

#include "models/json_reader.h"

// What a printed receipt shows. Thirteen fields are kept by the back office;
// the logo switch, the customer, loyalty and policy switches, the policy text
// and the paper size live only on this computer.
struct ReceiptSettings {
  QString storeName;
  QString storeAddress;
  QString storePhone;
  std::optional<QString> logoPath;
  bool showLogo = false;
  bool showAddress = true;
  bool showPhone = true;
  bool showCashier = true;
  bool showCustomer = true;
  bool showLoyalty = true;
  bool showDateTime = true;
  bool showPaymentMethod = true;
  bool showDiscount = true;
  bool showTax = true;
  bool showFooter = true;
  bool showPolicy = true;
  QString footerText = QStringLiteral("Terima kasih atas kunjungan Anda!");
  QString policyText = QStringLiteral("Barang yang sudah dibeli tidak dapat dikembalikan");
  QString paperSize = QStringLiteral("58mm");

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
