/*
 * Keeps the till settings in Preferences as a cache and refreshes them from the server.
 * getSettings prefers a fresh reply and writes it to the cache, falling back to the cached values.
 * saveSettings updates the cache only after the server accepted the post.
 */
#include "services/catalogue/pos_settings_service.h"

#include <QDebug>

#include "base/log_categories.h"
#include "services/api/api_service.h"
#include "services/session/preferences.h"

PosSettingsService PosSettingsService::instance_;

PosSettingsService& PosSettingsService::instance() { return instance_; }

PosSettings PosSettingsService::getCachedSettings() const {
  PosSettings s;
  s.allowZeroQty = Preferences::get(PreferenceKeys::posAllowZeroQty);
  s.requireCustomer = Preferences::get(PreferenceKeys::posRequireCustomer);
  s.autoPrintReceipt = Preferences::get(PreferenceKeys::posAutoPrintReceipt);
  return s;
}

void PosSettingsService::cacheSettings(const PosSettings& settings) {
  Preferences::set(PreferenceKeys::posAllowZeroQty, settings.allowZeroQty);
  Preferences::set(PreferenceKeys::posRequireCustomer, settings.requireCustomer);
  Preferences::set(PreferenceKeys::posAutoPrintReceipt, settings.autoPrintReceipt);
}

QCoro::Task<PosSettings> PosSettingsService::getSettings() {
  // The cache is read before the request, so every fallback path below returns the same values.
  const PosSettings cached = getCachedSettings();
  try {
    const HttpResponse response = co_await ApiService::instance().client()->get(QStringLiteral("/pos-settings"));
    // A reply without an object "data" is not an error: it falls through to the cached values
    // without logging.
    if (response.body && response.body->is_object()) {
      auto data = response.body->find("data");
      if (data != response.body->end() && data->is_object()) {
        const PosSettings fresh = PosSettings::fromJson(*data);
        cacheSettings(fresh);
        co_return fresh;
      }
    }
  } catch (const std::exception& e) {
    qCDebug(lcCatalogue).noquote() << "[POSSettingsService] getSettings error:" << e.what();
  }
  co_return cached;
}

QCoro::Task<> PosSettingsService::saveSettings(PosSettings settings) {
  try {
    co_await ApiService::instance().client()->post(QStringLiteral("/pos-settings"), settings.toJson());
  } catch (const std::exception& e) {
    qCDebug(lcCatalogue).noquote() << "[POSSettingsService] saveSettings error:" << e.what();
    // Rethrown so the caller sees the failure; cacheSettings is then skipped and the earlier
    // values stay.
    throw;
  }
  cacheSettings(settings);
}
