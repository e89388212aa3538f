#pragma once

#include <QMutex>
#include <QString>

#include <set>

// What this machine could not keep: preferences that cannot be saved, a
// keyring that refuses the session's tokens, an error log that cannot be
// opened. Each kind is said once per run: the first report of a kind goes to
// the error log (when that can be written) and waits for the screen where it
// matters (sign-in, sign-out, printer settings) to show it.
class StorageProblems {
 public:
  enum class Kind {
    preferences,    // the preferences file cannot be written
    keyring,        // the keyring cannot be opened or refuses to store the tokens
    keyringDelete,  // sign-out could neither remove nor blank the tokens
    errorLog,       // the error log cannot be opened
  };

  static StorageProblems& instance();

  // Safe from any thread; later reports of a kind already known are dropped.
  void report(Kind kind, const QString& detail);
  bool has(Kind kind) const;
  // The texts of the problems not shown yet, one per line, and marks them
  // shown; "" when there is nothing new to say.
  QString takeNotice();

  static QString textOf(Kind kind);

  void resetForTesting();

 private:
  StorageProblems() = default;
  mutable QMutex mutex_;
  std::set<Kind> known_;
  std::set<Kind> shown_;
};
