#pragma once

#include <memory>

#include "services/session/token_store.h"

// The keyring as the session uses it: a refusal is said once (StorageProblems)
// instead of silently costing the next start its session, and a keyring that
// refused once this run (locked, its unlock dialog dismissed, or missing) is
// not asked again to store tokens: one dialog, not one per key. Removal is
// always tried, since sign-out must not leave a usable token behind; a
// removal the keyring refuses overwrites the entry with an empty value, and
// only when that fails too is it reported as a sign-out left unfinished.
class ReportingTokenStore : public TokenStore {
 public:
  explicit ReportingTokenStore(std::shared_ptr<TokenStore> inner);

  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

  TokenStore& inner() const { return *inner_; }

 private:
  std::shared_ptr<TokenStore> inner_;
  bool refused_ = false;
};
