/*
 * Answers session questions from Preferences and removes a session through SessionTokens. The
 * token keys come first in sessionKeys, so signOut has clear() remove them and then removes and
 * flushes each preference key. Permission and module lists are stored as JSON arrays in text.
 */
#include "services/session/session_store.h"

#include "models/json_reader.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"

namespace SessionStore {

const QStringList& sessionKeys() {
  // The two tokens first: sign-out removes them from protected storage.
  static const QStringList keys = [] {
    QStringList names{SessionTokens::kAccessTokenKey, SessionTokens::kRefreshTokenKey};
    for (const char* name : PreferenceKeys::session) names << QString::fromLatin1(name);
    return names;
  }();
  return keys;
}

QCoro::Task<> signOut() {
  co_await SessionTokens::instance().clear();
  // mid(2) skips the access and refresh tokens, which clear() has already removed from protected
  // storage.
  for (const QString& key : sessionKeys().mid(2)) Preferences::remove(key);
  // A sign-out must survive the window closing right after it.
  Preferences::flush();
}

QStringList decodeStringList(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return {};
  // Parsing without exceptions makes malformed text read as an empty list; each array element goes
  // through JsonRead::textForm, so non-text elements still yield an entry.
  const Json decoded = Json::parse(JsonRead::toStd(*text), nullptr, /*allow_exceptions=*/false);
  if (!decoded.is_array()) return {};
  QStringList out;
  for (const Json& e : decoded) out << JsonRead::textForm(e);
  return out;
}

QString encodeStringList(const QStringList& list) {
  Json array = Json::array();
  for (const QString& s : list) array.push_back(JsonRead::toStd(s));
  return JsonRead::toQString(array.dump());
}

QStringList permissions() { return decodeStringList(Preferences::find(PreferenceKeys::sessionPermissions)); }

QStringList modules() { return decodeStringList(Preferences::find(PreferenceKeys::sessionModules)); }

QString businessType() { return Preferences::get(PreferenceKeys::sessionBusinessType); }

QString productType() { return Preferences::get(PreferenceKeys::sessionProductType); }

void updatePermissions(const QStringList& list) {
  Preferences::set(PreferenceKeys::sessionPermissions, encodeStringList(list));
}

bool canSeeMenu(const QStringList& permissionKeys) {
  if (permissionKeys.isEmpty()) return true;
  // A super admin sees every menu whatever the stored permissions. When no permissions are stored,
  // as after an empty or malformed list, every menu shows as well.
  if (Preferences::get(PreferenceKeys::userRole) == "super_admin") return true;
  const QStringList stored = permissions();
  if (stored.isEmpty()) return true;
  for (const QString& key : permissionKeys)
    if (stored.contains(key)) return true;
  return false;
}

bool hasModule(const QString& name) {
  if (name.isEmpty()) return false;
  return modules().contains(name);
}

QString normalizeProductType(const QString& productType) {
  // Trimming and lower-casing happen before the alias check, so " F&B " becomes "f&b" and then
  // "fnb", while "Retail" comes back as "retail".
  const QString t = productType.trimmed().toLower();
  static const QStringList aliases = {"f&b",           "f & b",         "f_n_b",        "food and beverage",
                                      "food&beverage", "food-beverage", "food_beverage"};
  if (aliases.contains(t)) return QStringLiteral("fnb");
  return t;
}

bool hasKitchenScope() {
  if (hasModule("kitchen")) return true;
  // The business type is compared trimmed and lower-cased, so " Product " with the product type "F
  // & B" gives kitchen scope.
  return businessType().trimmed().toLower() == "product" && normalizeProductType(productType()) == "fnb";
}

}  // namespace SessionStore
