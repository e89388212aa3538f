#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "reply.h"
#include "request.h"

namespace devserver {

// Remembers the first reply per "Idempotency-Key" and path, so a resent
// request (after a time-out or a dropped answer) gets the first answer again
// instead of doing the work twice. Like the servers it stands in for:
//  - the key is tied to the request's body: the same key with another body is
//    refused with 422 "Idempotency-Key reused with a different request";
//  - a request whose key is still being processed is refused with 409 at
//    once: the first may still land, so its client must keep the key and ask
//    again later, never take the 409 for "not applied";
//  - only an applied request (a 2xx answer) is remembered: after a refusal or
//    a failure the same key runs the request anew. Some servers keep every
//    answer under its key, refusals and failures too (setKeepsErrorAnswers);
//  - keys are kept for a bounded time and a bounded number, the oldest going
//    first; an expired key runs the request anew.
// The server applies it to every mutating route on its own; a route that
// also calls `once` is harmless (the inner call just runs).
class IdempotencyCache {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultRetention = std::chrono::hours(24);
  static constexpr std::size_t kDefaultCapacity = 10000;
  static constexpr const char* kReusedText = "Idempotency-Key reused with a different request";
  static constexpr const char* kInFlightText = "A request with this Idempotency-Key is still being processed";

  // Runs `produce` unless this tenant, method, path and key were seen
  // before; a request without the header always runs `produce`.
  Reply once(const Request& request, const std::function<Reply()>& produce);
  void setLimits(std::chrono::milliseconds retention, std::size_t capacity);
  // On: a refusal or failure the route answered is kept under its key like
  // a success, and a repeat gets it again without running the route.
  void setKeepsErrorAnswers(bool on);
  // The clock keys age by (tests move it on by hand).
  void setClock(std::function<Clock::time_point()> now);
  // Number of keys remembered, those still being processed included (for tests).
  int size() const;
  // Number of keys whose first request is still being processed: a test
  // that resends after a client time-out waits for none, unless it means to
  // see the 409.
  int processing() const;
  void clear();

 private:
  struct Entry {
    std::string body;
    std::optional<Reply> reply;  // none while the first request is still running
    Clock::time_point at;
    std::uint64_t serial = 0;
  };
  // Drops expired keys and the oldest beyond the capacity; the lock is held.
  void prune(Clock::time_point now);
  // The first request of `slot` ended with `reply` (none: it threw).
  void finish(const std::string& slot, std::uint64_t serial, const std::optional<Reply>& reply);

  mutable std::mutex mutex_;
  std::map<std::string, Entry> replies_;
  std::map<std::uint64_t, std::string> arrival_;  // serial → slot, oldest first
  std::uint64_t nextSerial_ = 1;
  std::chrono::milliseconds retention_ = kDefaultRetention;
  std::size_t capacity_ = kDefaultCapacity;
  bool keepsErrorAnswers_ = false;
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
};

}  // namespace devserver
