#pragma once

#include <chrono>
#include <cstdint>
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
// instead of doing the work twice. Like the servers it stands in for:
//  - the key is tied to the request's body: the same key with another body is
//    refused with 422 "Idempotency-Key reused with a different request";
//  - only an applied request (a 2xx answer) is remembered: after a refusal or
//    a failure the same key runs the request anew;
//  - keys are kept for a bounded time and a bounded number, the oldest going
//    first; an expired key runs the request anew.
// A second request with the same key that arrives while the first is still
// running waits for it. The server applies it to every mutating route on its
// own; a route that also calls `once` is harmless (the inner call just runs).
class IdempotencyCache {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultRetention = std::chrono::hours(24);
  static constexpr std::size_t kDefaultCapacity = 10000;
  static constexpr const char* kReusedText = "Idempotency-Key reused with a different request";

  // Runs `produce` unless this tenant, method, path and key were seen
  // before; a request without the header always runs `produce`.
  Reply once(const Request& request, const std::function<Reply()>& produce);
  void setLimits(std::chrono::milliseconds retention, std::size_t capacity);
  // The clock keys age by (tests move it on by hand).
  void setClock(std::function<Clock::time_point()> now);
  // Number of keys remembered (for tests).
  int size() const;
  void clear();

 private:
  struct Entry {
    std::string body;
    std::shared_future<Reply> reply;
    Clock::time_point at;
    std::uint64_t serial = 0;
  };
  // Drops expired keys and the oldest beyond the capacity; the lock is held.
  void prune(Clock::time_point now);
  void forget(const std::string& slot, std::uint64_t serial);

  mutable std::mutex mutex_;
  std::map<std::string, Entry> replies_;
  std::map<std::uint64_t, std::string> arrival_;  // serial → slot, oldest first
  std::uint64_t nextSerial_ = 1;
  std::chrono::milliseconds retention_ = kDefaultRetention;
  std::size_t capacity_ = kDefaultCapacity;
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
};

}  // namespace devserver
