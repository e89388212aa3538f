/*
 * Keeps the receipt settings in two places: the back office, reached through the API client at
 * kPath, and the preferences store. getSettings reads the cache first, then asks the server and
 * merges its copy over the cache. It writes the cache back only when something changed, and any
 * failure returns the cached copy. saveSettings posts the settings and caches them whether or not
 * the post succeeded, while savePaperSizeLocal changes only the cached paper size.
 */
#include "services/printing/receipt_settings_service.h"

#include <QDebug>
#include <QStringList>

#include <exception>

#include "base/log_categories.h"
#include "services/api/api_service.h"
#include "services/http/http_client.h"
#include "services/api/outlet_query.h"
#include "services/session/preferences.h"

namespace {

void settingsDiag(const QString& text) {
  qCDebug(lcPrinting).noquote() << QString(ReceiptSettingsService::kTag) + " " + text;
}

// Renders the query for the debug log in the query's own order, e.g. keys a=1 and b=2 give {a: 1,
// b: 2}.
QString queryText(const HttpQuery& query) {
  QStringList parts;
  for (const auto& [k, v] : query) parts << k + ": " + v;
  return "{" + parts.join(", ") + "}";
}

}  // namespace

ReceiptSettingsService& ReceiptSettingsService::instance() {
  static ReceiptSettingsService service;
  return service;
}

ReceiptSettings ReceiptSettingsService::getCachedSettings() const {
  namespace Key = PreferenceKeys;
  ReceiptSettings s;
  s.storeName = Preferences::get(Key::receiptStoreName);
  s.storeAddress = Preferences::get(Key::receiptStoreAddress);
  s.storePhone = Preferences::get(Key::receiptStorePhone);
  const QString logo = Preferences::get(Key::receiptLogoPath);
  // An empty stored path leaves logoPath as a fresh ReceiptSettings has it, which matches
  // cacheSettings removing the key for an unset or empty path.
  if (!logo.isEmpty()) s.logoPath = logo;
  s.showLogo = Preferences::get(Key::receiptShowLogo);
  s.showAddress = Preferences::get(Key::receiptShowAddress);
  s.showPhone = Preferences::get(Key::receiptShowPhone);
  s.showCashier = Preferences::get(Key::receiptShowCashier);
  s.showCustomer = Preferences::get(Key::receiptShowCustomer);
  s.showLoyalty = Preferences::get(Key::receiptShowLoyalty);
  s.showDateTime = Preferences::get(Key::receiptShowDateTime);
  s.showPaymentMethod = Preferences::get(Key::receiptShowPaymentMethod);
  s.showDiscount = Preferences::get(Key::receiptShowDiscount);
  s.showTax = Preferences::get(Key::receiptShowTax);
  s.showFooter = Preferences::get(Key::receiptShowFooter);
  s.showPolicy = Preferences::get(Key::receiptShowPolicy);
  s.footerText = Preferences::get(Key::receiptFooterText);
  s.policyText = Preferences::get(Key::receiptPolicyText);
  // The paper size is normalised on both the read and the write side, so a stored value goes
  // through normalizePaperSize before any caller sees it.
  s.paperSize = ReceiptSettings::normalizePaperSize(Preferences::get(Key::receiptPaperSize));
  return s;
}

void ReceiptSettingsService::cacheSettings(const ReceiptSettings& s) const {
  namespace Key = PreferenceKeys;
  Preferences::set(Key::receiptStoreName, s.storeName);
  Preferences::set(Key::receiptStoreAddress, s.storeAddress);
  Preferences::set(Key::receiptStorePhone, s.storePhone);
  if (s.logoPath && !s.logoPath->isEmpty()) {
    Preferences::set(Key::receiptLogoPath, *s.logoPath);
  } else {
    Preferences::remove(Key::receiptLogoPath);
  }
  Preferences::set(Key::receiptShowLogo, s.showLogo);
  Preferences::set(Key::receiptShowAddress, s.showAddress);
  Preferences::set(Key::receiptShowPhone, s.showPhone);
  Preferences::set(Key::receiptShowCashier, s.showCashier);
  Preferences::set(Key::receiptShowCustomer, s.showCustomer);
  Preferences::set(Key::receiptShowLoyalty, s.showLoyalty);
  Preferences::set(Key::receiptShowDateTime, s.showDateTime);
  Preferences::set(Key::receiptShowPaymentMethod, s.showPaymentMethod);
  Preferences::set(Key::receiptShowDiscount, s.showDiscount);
  Preferences::set(Key::receiptShowTax, s.showTax);
  Preferences::set(Key::receiptShowFooter, s.showFooter);
  Preferences::set(Key::receiptShowPolicy, s.showPolicy);
  Preferences::set(Key::receiptFooterText, s.footerText);
  Preferences::set(Key::receiptPolicyText, s.policyText);
  Preferences::set(Key::receiptPaperSize, ReceiptSettings::normalizePaperSize(s.paperSize));
}

// Takes the store details, the address, phone, cashier, date, payment, discount, tax and footer
// flags, and the footer text from the server. showLogo, showCustomer, showLoyalty, showPolicy,
// policyText, paperSize and any field not assigned here stay as cached, and a server copy without
// a logo path keeps the cached one.
ReceiptSettings ReceiptSettingsService::merge(const ReceiptSettings& cached, const ReceiptSettings& server) {
  ReceiptSettings m = cached;
  m.storeName = server.storeName;
  m.storeAddress = server.storeAddress;
  m.storePhone = server.storePhone;
  m.showAddress = server.showAddress;
  m.showPhone = server.showPhone;
  m.showCashier = server.showCashier;
  m.showDateTime = server.showDateTime;
  m.showPaymentMethod = server.showPaymentMethod;
  m.showDiscount = server.showDiscount;
  m.showTax = server.showTax;
  m.showFooter = server.showFooter;
  m.footerText = server.footerText;
  if (server.logoPath) m.logoPath = server.logoPath;
  return m;
}

QCoro::Task<ReceiptSettings> ReceiptSettingsService::getSettings() {
  const ReceiptSettings cached = getCachedSettings();
  try {
    HttpQuery query;
    OutletQuery::append(query);
    // The guard keeps the query text from being built when the printing category's debug output is
    // off.
    if (lcPrinting().isDebugEnabled()) settingsDiag("getSettings params: " + queryText(query));
    auto client = ApiService::instance().client();
    const HttpResponse response = co_await client->get(QString::fromLatin1(kPath), query);
    // With no body, or a body where JsonRead::object finds no data object, the cache is returned
    // as read and nothing is written.
    const Json* data = response.body ? JsonRead::object(*response.body, "data") : nullptr;
    if (!data) co_return cached;
    const ReceiptSettings merged = merge(cached, ReceiptSettings::fromJson(*data));
    // Every receipt reads the settings; rewriting an unchanged cache would
    // cost nineteen flushed writes per print for nothing.
    if (!(merged == cached)) cacheSettings(merged);
    co_return merged;
  } catch (const std::exception& e) {
    settingsDiag(QString("getSettings failed, using the cached settings: ") + e.what());
  } catch (...) {
    settingsDiag(QStringLiteral("getSettings failed, using the cached settings"));
  }
  co_return cached;
}

QCoro::Task<> ReceiptSettingsService::saveSettings(ReceiptSettings settings) {
  std::exception_ptr failure;
  try {
    auto client = ApiService::instance().client();
    co_await client->post(QString::fromLatin1(kPath), settings.toApiJson());
  } catch (...) {
    failure = std::current_exception();
  }
  // The cache is written even when the post threw, and only afterwards is the post's error
  // rethrown to the caller.
  cacheSettings(settings);
  if (failure) std::rethrow_exception(failure);
}

void ReceiptSettingsService::savePaperSizeLocal(int millimetres) {
  ReceiptSettings s = getCachedSettings();
  // For example 58 becomes "58mm" before normalising; every other cached setting is written back
  // as read.
  s.paperSize = ReceiptSettings::normalizePaperSize(QString::number(millimetres) + "mm");
  cacheSettings(s);
}
