#include "services/http/request_fate.h"

#include "services/http/accepted_unreadable_error.h"
#include "services/http/http_error.h"

bool RequestFate::refusesRequest(int status) {
  // Request Timeout, Too Early and Too Many Requests say "not now", and a
  // proxy may send them for a request the server is still working on.
  return status >= 400 && status <= 499 && status != 408 && status != 425 && status != 429;
}

RequestFate::Kind RequestFate::of(const std::exception& error) {
  if (dynamic_cast<const AcceptedUnreadableError*>(&error)) return Kind::Applied;
  const auto* http = dynamic_cast<const HttpError*>(&error);
  // A record that could not be read, or anything unforeseen: keeping the key
  // is always safe, a new one is not.
  if (!http) return Kind::Uncertain;
  if (const auto status = http->status()) return refusesRequest(*status) ? Kind::NotApplied : Kind::Uncertain;
  if (http->kind() == HttpError::Kind::Connection && !http->outcomeUnknown()) return Kind::NotApplied;
  return Kind::Uncertain;
}
