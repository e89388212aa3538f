#pragma once

#include <QCoroTask>

#include "models/pos_settings.h"

// The till switches, read from the server with a local cache so the till
// keeps behaving as configured while the server cannot be reached.
class POSSettingsService {
 public:
  static POSSettingsService& instance();

  // Never fails: falls back to the cache (or the defaults).
  QCoro::Task<POSSettings> getSettings();
  // Fails with the client's error; the cache then keeps the old values.
  QCoro::Task<> saveSettings(POSSettings settings);

  POSSettings _getCachedSettings() const;
  void _cacheSettings(const POSSettings& settings);

  POSSettingsService(const POSSettingsService&) = delete;
  POSSettingsService& operator=(const POSSettingsService&) = delete;

 private:
  POSSettingsService() = default;
  static POSSettingsService _instance;
};
