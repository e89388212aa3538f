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

  std::uint64_t serial = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    prune(now_());
    const auto it = replies_.find(slot);
    if (it != replies_.end()) {
      if (it->second.body != request.body) return Reply::message(422, kReusedText);
      if (!it->second.reply) return Reply::message(409, kInFlightText);
      return *it->second.reply;
    }
    serial = nextSerial_++;
    replies_.emplace(slot, Entry{request.body, std::nullopt, now_(), serial});
    arrival_.emplace(serial, slot);
    prune(now_());
  }
  producing.insert(slot);
  try {
    Reply reply = produce();
    producing.erase(slot);
    finish(slot, serial, reply);
    return reply;
  } catch (...) {
    producing.erase(slot);
    // A handler that threw answered nothing worth repeating: forget the key.
    finish(slot, serial, std::nullopt);
    throw;
  }
}

void IdempotencyCache::finish(const std::string& slot, std::uint64_t serial, const std::optional<Reply>& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = replies_.find(slot);
  // Pruned (or cleared) while it ran: nothing left to fill in.
  if (it == replies_.end() || it->second.serial != serial) return;
  // A refusal applied nothing: unless kept, the same key may try again.
  if (reply && (reply->ok() || keepsErrorAnswers_)) {
    it->second.reply = *reply;
    return;
  }
  replies_.erase(it);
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

void IdempotencyCache::setKeepsErrorAnswers(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  keepsErrorAnswers_ = on;
}

void IdempotencyCache::setClock(std::function<Clock::time_point()> now) {
  std::lock_guard<std::mutex> lock(mutex_);
  now_ = std::move(now);
}

int IdempotencyCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(replies_.size());
}

int IdempotencyCache::processing() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const auto& [slot, entry] : replies_) count += entry.reply ? 0 : 1;
  return count;
}

void IdempotencyCache::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_.clear();
  arrival_.clear();
}

}  // namespace devserver
