#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The stored session's questions: what the signed-in user may see and which
// modules the tenant has, and its removal. They only touch the stores, so
// they are plain functions that need no network client (the sign-in calls
// live in AuthService).
namespace SessionStore {

// The thirteen keys that make up a session, in the order sign-out removes
// them. The first two live in protected storage, the rest in preferences.
const QStringList& sessionKeys();
// Removes the session: the tokens, then every other key, flushed at once.
// The user's own sign-out and the shared client's forced one both end here.
QCoro::Task<> signOut();

// True when any of `permissionKeys` is granted; no keys, a super admin or no
// stored permissions all see the menu (the server authorises every request,
// this only decides what the menus show).
bool canSeeMenu(const QStringList& permissionKeys);
bool hasModule(const QString& name);
// The kitchen screens: the "kitchen" module, or a food-and-drink product shop.
bool hasKitchenScope();

void updatePermissions(const QStringList& permissions);
QStringList permissions();
QStringList modules();
QString businessType();
QString productType();

// A list kept as JSON text; anything else reads as no list.
QStringList decodeStringList(const std::optional<QString>& text);
QString encodeStringList(const QStringList& list);
// "F&B" and its spellings read as "fnb"; others lower-cased and trimmed.
QString normalizeProductType(const QString& productType);

}  // namespace SessionStore
