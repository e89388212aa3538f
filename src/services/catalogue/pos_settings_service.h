#pragma once

#include <QCoroTask>

#include "models/pos_settings.h"

// The till switches, read from the server with a local cache so the till
// keeps behaving as configured while the server cannot be reached.
class PosSettingsService {
 public:
  static PosSettingsService& instance();

  // Never fails: falls back to the cache (or the defaults).
  QCoro::Task<PosSettings> getSettings();
  // Fails with the client's error; the cache then keeps the old values.
  QCoro::Task<> saveSettings(PosSettings settings);

  PosSettings getCachedSettings() const;
  void cacheSettings(const PosSettings& settings);

  PosSettingsService(const PosSettingsService&) = delete;
  PosSettingsService& operator=(const PosSettingsService&) = delete;

 private:
  PosSettingsService() = default;
  static PosSettingsService instance_;
};
