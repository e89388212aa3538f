#pragma once

#include <exception>

// What a request that changes data left behind on the server, as far as its
// failure tells. Only an answer that refuses the request itself proves that
// nothing was applied; a gateway's 5xx, a time-out or a lost answer may come
// after the server committed, so such an attempt keeps its "Idempotency-Key"
// for the retry.
class RequestFate {
 public:
  enum class Kind {
    Applied,     // a 2xx answer that could not be read: it stands
    NotApplied,  // refused (4xx other than 408, 425, 429) or never sent
    Uncertain,   // anything else: it may stand
  };

  static Kind of(const std::exception& error);
  // Only the status: 4xx other than 408, 425 and 429 proves a refusal.
  static bool refusesRequest(int status);
};
