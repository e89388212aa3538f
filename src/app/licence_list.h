#pragma once

#include <QList>
#include <QString>

#include <functional>

// Licences of what the program ships (shown by the about page). Texts are read
// when the entries are first collected, not when they are registered.
class LicenceList {
 public:
  struct Entry {
    QString package;
    QString text;
  };

  static LicenceList& instance();

  void add(const QString& package, std::function<QString()> readText);
  // Reads every text on the first call and keeps them.
  QList<Entry> entries();
  int size() const { return static_cast<int>(pending_.size() + collected_.size()); }

 private:
  struct Pending {
    QString package;
    std::function<QString()> readText;
  };
  QList<Pending> pending_;
  QList<Entry> collected_;
};
