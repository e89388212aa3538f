#pragma once

#include <QCoroTask>

#include "models/receipt_settings.h"

// Keeps the receipt settings on the back office and a copy in the preferences
// store, so that a receipt prints with the last known settings when the
// server cannot be reached.
class ReceiptSettingsService {
 public:
  static ReceiptSettingsService& instance();

  // Server first; the cache (or the defaults) whenever the server's copy
  // cannot be had or read. Only a failing preferences store escapes.
  QCoro::Task<ReceiptSettings> getSettings();
  // Caches first, then fails with the HTTP client's error if the server
  // refused, so the next receipt already prints with these settings.
  QCoro::Task<> saveSettings(ReceiptSettings settings);
  // The cache only; nothing goes to the server.
  void savePaperSizeLocal(int millimetres);

  ReceiptSettings getCachedSettings() const;
  void cacheSettings(const ReceiptSettings& settings) const;

  // The settings the server's copy S leaves after merging into the cached C.
  static ReceiptSettings merge(const ReceiptSettings& cached, const ReceiptSettings& server);

  static constexpr const char* kTag = "[ReceiptSettingsService]";
  static constexpr const char* kPath = "/receipt-settings";

 private:
  ReceiptSettingsService() = default;
};
