#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

// Raised when the protected storage cannot be reached or refuses an
// operation. Its text names the key and the storage's reason, never a value.
class TokenStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operating system's per-user protected storage for the session's
// secrets. The plain preferences file never holds them.
class TokenStore {
 public:
  virtual ~TokenStore() = default;

  // Absent when nothing is stored under the key.
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<> write(QString key, QString value) = 0;
  // Removing a key that is not stored succeeds.
  virtual QCoro::Task<> remove(QString key) = 0;
};
