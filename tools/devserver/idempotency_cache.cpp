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
  std::uint64_t serial = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    prune(now_());
    const auto it = replies_.find(slot);
    if (it != replies_.end()) {
      if (it->second.body != request.body) return Reply::message(422, kReusedText);
      seen = it->second.reply;
    } else {
      serial = nextSerial_++;
      replies_.emplace(slot, Entry{request.body, promise.get_future().share(), now_(), serial});
      arrival_.emplace(serial, slot);
      prune(now_());
    }
  }
  // Waited for outside the lock: the first request may still be running.
  if (seen.valid()) return seen.get();
  producing.insert(slot);
  try {
    Reply reply = produce();
    producing.erase(slot);
    promise.set_value(reply);
    // A refusal applied nothing: the same key may try again.
    if (!reply.ok()) forget(slot, serial);
    return reply;
  } catch (...) {
    producing.erase(slot);
    // A handler that threw answered nothing worth repeating: forget the key.
    promise.set_exception(std::current_exception());
    forget(slot, serial);
    throw;
  }
}

void IdempotencyCache::forget(const std::string& slot, std::uint64_t serial) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = replies_.find(slot);
  if (it != replies_.end() && it->second.serial == serial) replies_.erase(it);
  arrival_.erase(serial);
}

void IdempotencyCache::prune(Clock::time_point now) {
  while (!arrival_.empty()) {
    const auto oldest = arrival_.begin();
    const auto it = replies_.find(oldest->second);
    const bool live = it != replies_.end() && it->second.serial == oldest->first;
    if (live && now - it->second.at < retention_ && replies_.size() <= capacity_) break;
    if (live) replies_.erase(it);
    arrival_.erase(oldest);
  }
}

void IdempotencyCache::setLimits(std::chrono::milliseconds retention, std::size_t capacity) {
  std::lock_guard<std::mutex> lock(mutex_);
  retention_ = retention;
  capacity_ = capacity;
  prune(now_());
}

void IdempotencyCache::setClock(std::function<Clock::time_point()> now) {
  std::lock_guard<std::mutex> lock(mutex_);
  now_ = std::move(now);
}

int IdempotencyCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(replies_.size());
}

void IdempotencyCache::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_.clear();
  arrival_.clear();
}

}  // namespace devserver
