#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "config/preference_keys.h"

// The per-user preferences store: one cached copy for the process. A write
// is seen by every later read at once and reaches the disk within about a
// second; flush() writes it now (the program calls it at exit, sign-out
// before it completes).
class Preferences {
 public:
  // The program's way in: the keys of PreferenceKeys, each read as its type,
  // with the key's default when nothing (or another type) is stored.
  static QString get(const TextKey& key);
  static qint64 get(const IntKey& key);
  static bool get(const BoolKey& key);
  // The stored value, or none when the key is absent.
  static std::optional<QString> find(const TextKey& key);
  static std::optional<qint64> find(const IntKey& key);
  static void set(const TextKey& key, const QString& value);
  static void set(const IntKey& key, qint64 value);
  static void set(const BoolKey& key, bool value);
  template <typename Key>
  requires requires(const Key& k) { k.name; }
  static void remove(const Key& key) { remove(QString::fromLatin1(key.name)); }
  template <typename Key>
  requires requires(const Key& k) { k.name; }
  static bool contains(const Key& key) { return contains(QString::fromLatin1(key.name)); }

  // By name, for the typed calls above and for tests that write what an
  // older or damaged file holds.
  static std::optional<QString> getString(const QString& key);
  static std::optional<qint64> getInt(const QString& key);
  static std::optional<bool> getBool(const QString& key);
  static std::optional<QStringList> getStringList(const QString& key);

  static void setString(const QString& key, const QString& value);
  static void setInt(const QString& key, qint64 value);
  static void setBool(const QString& key, bool value);
  static void setStringList(const QString& key, const QStringList& value);

  static void remove(const QString& key);
  static bool contains(const QString& key);

  static void flush();

  // Tests keep their preferences in a throw-away file.
  static void useFileForTesting(const QString& path);
  static void clearForTesting();
  // Drops the cached copy (after a flush), so the next read sees the file.
  static void reloadForTesting();
};
