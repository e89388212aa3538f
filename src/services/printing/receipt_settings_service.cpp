#include "services/printing/receipt_settings_service.h"

#include <QDebug>
#include <QStringList>

#include <exception>

#include "services/api/api_service.h"
#include "services/http/http_client.h"
#include "services/api/outlet_query.h"
#include "services/session/preferences.h"
#include "services/app/log_categories.h"

namespace {

void diag(const QString& text) { qCDebug(lcPrinting).noquote() << QString(ReceiptSettingsService::kTag) + " " + text; }

namespace Key {
const QString storeName = QStringLiteral("receipt_store_name");
const QString storeAddress = QStringLiteral("receipt_store_address");
const QString storePhone = QStringLiteral("receipt_store_phone");
const QString logoPath = QStringLiteral("receipt_logo_path");
const QString showLogo = QStringLiteral("receipt_show_logo");
const QString showAddress = QStringLiteral("receipt_show_address");
const QString showPhone = QStringLiteral("receipt_show_phone");
const QString showCashier = QStringLiteral("receipt_show_cashier");
const QString showCustomer = QStringLiteral("receipt_show_customer");
const QString showLoyalty = QStringLiteral("receipt_show_loyalty");
const QString showDateTime = QStringLiteral("receipt_show_date_time");
const QString showPaymentMethod = QStringLiteral("receipt_show_payment_method");
const QString showDiscount = QStringLiteral("receipt_show_discount");
const QString showTax = QStringLiteral("receipt_show_tax");
const QString showFooter = QStringLiteral("receipt_show_footer");
const QString showPolicy = QStringLiteral("receipt_show_policy");
const QString footerText = QStringLiteral("receipt_footer_text");
const QString policyText = QStringLiteral("receipt_policy_text");
const QString paperSize = QStringLiteral("receipt_paper_size");
}  // namespace Key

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

ReceiptSettings ReceiptSettingsService::_getCachedSettings() const {
  const ReceiptSettings d;
  ReceiptSettings s;
  s.storeName = Preferences::getString(Key::storeName).value_or(d.storeName);
  s.storeAddress = Preferences::getString(Key::storeAddress).value_or(d.storeAddress);
  s.storePhone = Preferences::getString(Key::storePhone).value_or(d.storePhone);
  s.logoPath = Preferences::getString(Key::logoPath);
  if (s.logoPath && s.logoPath->isEmpty()) s.logoPath.reset();
  s.showLogo = Preferences::getBool(Key::showLogo).value_or(d.showLogo);
  s.showAddress = Preferences::getBool(Key::showAddress).value_or(d.showAddress);
  s.showPhone = Preferences::getBool(Key::showPhone).value_or(d.showPhone);
  s.showCashier = Preferences::getBool(Key::showCashier).value_or(d.showCashier);
  s.showCustomer = Preferences::getBool(Key::showCustomer).value_or(d.showCustomer);
  s.showLoyalty = Preferences::getBool(Key::showLoyalty).value_or(d.showLoyalty);
  s.showDateTime = Preferences::getBool(Key::showDateTime).value_or(d.showDateTime);
  s.showPaymentMethod = Preferences::getBool(Key::showPaymentMethod).value_or(d.showPaymentMethod);
  s.showDiscount = Preferences::getBool(Key::showDiscount).value_or(d.showDiscount);
  s.showTax = Preferences::getBool(Key::showTax).value_or(d.showTax);
  s.showFooter = Preferences::getBool(Key::showFooter).value_or(d.showFooter);
  s.showPolicy = Preferences::getBool(Key::showPolicy).value_or(d.showPolicy);
  s.footerText = Preferences::getString(Key::footerText).value_or(d.footerText);
  s.policyText = Preferences::getString(Key::policyText).value_or(d.policyText);
  s.paperSize = ReceiptSettings::normalizePaperSize(Preferences::getString(Key::paperSize).value_or(d.paperSize));
  return s;
}

void ReceiptSettingsService::_cacheSettings(const ReceiptSettings& s) const {
  Preferences::setString(Key::storeName, s.storeName);
  Preferences::setString(Key::storeAddress, s.storeAddress);
  Preferences::setString(Key::storePhone, s.storePhone);
  if (s.logoPath && !s.logoPath->isEmpty()) {
    Preferences::setString(Key::logoPath, *s.logoPath);
  } else {
    Preferences::remove(Key::logoPath);
  }
  Preferences::setBool(Key::showLogo, s.showLogo);
  Preferences::setBool(Key::showAddress, s.showAddress);
  Preferences::setBool(Key::showPhone, s.showPhone);
  Preferences::setBool(Key::showCashier, s.showCashier);
  Preferences::setBool(Key::showCustomer, s.showCustomer);
  Preferences::setBool(Key::showLoyalty, s.showLoyalty);
  Preferences::setBool(Key::showDateTime, s.showDateTime);
  Preferences::setBool(Key::showPaymentMethod, s.showPaymentMethod);
  Preferences::setBool(Key::showDiscount, s.showDiscount);
  Preferences::setBool(Key::showTax, s.showTax);
  Preferences::setBool(Key::showFooter, s.showFooter);
  Preferences::setBool(Key::showPolicy, s.showPolicy);
  Preferences::setString(Key::footerText, s.footerText);
  Preferences::setString(Key::policyText, s.policyText);
  Preferences::setString(Key::paperSize, ReceiptSettings::normalizePaperSize(s.paperSize));
}

ReceiptSettings ReceiptSettingsService::_merge(const ReceiptSettings& cached, const ReceiptSettings& server) {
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
  const ReceiptSettings cached = _getCachedSettings();
  try {
    HttpQuery query;
    OutletQuery::append(query);
    if (lcPrinting().isDebugEnabled()) diag("getSettings params: " + queryText(query));
    auto client = ApiService::instance().client();
    const HttpResponse response = co_await client->get(QString::fromLatin1(kPath), query);
    const Json* data = response.body ? JsonRead::object(*response.body, "data") : nullptr;
    if (!data) co_return cached;
    const ReceiptSettings merged = _merge(cached, ReceiptSettings::fromJson(*data));
    // Every receipt reads the settings; rewriting an unchanged cache would
    // cost nineteen flushed writes per print for nothing.
    if (!(merged == cached)) _cacheSettings(merged);
    co_return merged;
  } catch (const std::exception& e) {
    diag(QString("getSettings failed, using the cached settings: ") + e.what());
  } catch (...) {
    diag(QStringLiteral("getSettings failed, using the cached settings"));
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
  _cacheSettings(settings);
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> ReceiptSettingsService::savePaperSizeLocal(int millimetres) {
  ReceiptSettings s = _getCachedSettings();
  s.paperSize = ReceiptSettings::normalizePaperSize(QString::number(millimetres) + "mm");
  _cacheSettings(s);
  co_return;
}
