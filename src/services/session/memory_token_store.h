#pragma once

#include <QHash>

#include "services/session/token_store.h"

// Protected storage stand-in for unit tests: keeps the values in memory and
// can be told to fail, to check what the session does when the keychain
// refuses.
class MemoryTokenStore : public TokenStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

  // What is stored, read without going through the asynchronous interface.
  std::optional<QString> peek(const QString& key) const;
  void setFailing(bool failing) { failing_ = failing; }
  // Refuses only writes, or only removals (a keyring that reads but will not
  // change an entry).
  void setRefusing(bool writes, bool removals) {
    refuseWrites_ = writes;
    refuseRemovals_ = removals;
  }
  int writeCount() const { return writes_; }
  int readCount() const { return reads_; }

 private:
  QHash<QString, QString> values_;
  bool failing_ = false;
  bool refuseWrites_ = false;
  bool refuseRemovals_ = false;
  int writes_ = 0;
  int reads_ = 0;
};
