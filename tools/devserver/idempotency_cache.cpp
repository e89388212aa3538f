#include "idempotency_cache.h"

#include <set>

namespace devserver {

namespace {
// The slots this thread is producing now: a nested `once` for one of them
// (the server's own wrapper around a route that calls it too) just runs.
thread_local std::set<std::string> producing;
}  // namespace

Reply IdempotencyCache::once(const Request& request, const std::function<Reply()>& produce) {
  const std::string key = request.header("Idempotency-Key");
  if (key.empty()) return produce();
  const std::string slot = request.slug + '\n' + request.method + '\n' + request.path + '\n' + key;
  if (producing.count(slot)) return produce();

  std::promise<Reply> promise;
  std::shared_future<Reply> seen;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = replies_.find(slot);
    if (it != replies_.end()) {
      seen = it->second;
    } else {
      replies_.emplace(slot, promise.get_future().share());
    }
  }
  // Waited for outside the lock: the first request may still be running.
  if (seen.valid()) return seen.get();
  producing.insert(slot);
  try {
    Reply reply = produce();
    producing.erase(slot);
    promise.set_value(reply);
    return reply;
  } catch (...) {
    producing.erase(slot);
    // A handler that threw answered nothing worth repeating: forget the key.
    promise.set_exception(std::current_exception());
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.erase(slot);
    throw;
  }
}

int IdempotencyCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(replies_.size());
}

void IdempotencyCache::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_.clear();
}

}  // namespace devserver
