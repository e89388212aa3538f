#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The per-user preferences store: one cached copy for the process. A write
// is seen by every later read at once and reaches the disk within about a
// second; flush() writes it now (the program calls it at exit, sign-out
// before it completes).
class Preferences {
 public:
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
