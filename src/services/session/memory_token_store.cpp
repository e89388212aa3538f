/*
 * Keeps entries in a QHash and fails on request. Each call checks the failing flags before it
 * touches the map, so a refused write or removal leaves the stored value as it was.
 */
#include "services/session/memory_token_store.h"

namespace {

void failIf(bool failing, const QString& key) {
  if (failing) throw TokenStoreError("protected storage unavailable for \"" + key.toStdString() + "\"");
}

}  // namespace

QCoro::Task<std::optional<QString>> MemoryTokenStore::read(QString key) {
  // Reads and writes are counted before the failure check, so a refused call still counts;
  // removals are not counted.
  ++reads_;
  failIf(failing_, key);
  auto it = values_.constFind(key);
  if (it == values_.constEnd()) co_return std::nullopt;
  co_return *it;
}

QCoro::Task<> MemoryTokenStore::write(QString key, QString value) {
  ++writes_;
  failIf(failing_ || refuseWrites_, key);
  values_.insert(key, value);
  co_return;
}

QCoro::Task<> MemoryTokenStore::remove(QString key) {
  failIf(failing_ || refuseRemovals_, key);
  values_.remove(key);
  co_return;
}

std::optional<QString> MemoryTokenStore::peek(const QString& key) const {
  auto it = values_.constFind(key);
  if (it == values_.constEnd()) return std::nullopt;
  return *it;
}
