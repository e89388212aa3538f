#pragma once

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>

#include "reply.h"
#include "request.h"

namespace devserver {

// Remembers the first reply per "Idempotency-Key" and path, so a resent
// request (after a time-out or a dropped answer) gets the first answer again
// instead of doing the work twice. A second request with the same key that
// arrives while the first is still running waits for it. The server applies
// it to every mutating route on its own; a route that also calls `once` is
// harmless (the inner call just runs).
class IdempotencyCache {
 public:
  // Runs `produce` unless this tenant, method, path and key were seen
  // before; a request without the header always runs `produce`.
  Reply once(const Request& request, const std::function<Reply()>& produce);
  // Number of keys remembered (for tests).
  int size() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_future<Reply>> replies_;
};

}  // namespace devserver
