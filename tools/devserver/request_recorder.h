#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "path_match.h"
#include "request.h"

namespace devserver {

// One request as it arrived, kept before any routing, token check or fault.
struct RecordedRequest {
  std::string method;
  std::string target;                 // raw, query in its original order
  std::string path;                   // decoded path after the scope prefix ("/auth/login")
  std::vector<std::string> segments;  // the same path as decoded segments
  std::string rawQuery;
  QueryPairs query;  // decoded, in order
  Scope scope = Scope::Unscoped;
  std::string slug;
  httplib::Headers headers;
  std::string body;
  std::chrono::system_clock::time_point at;

  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
  // The body parsed as JSON; null when it is not JSON.
  nlohmann::ordered_json json() const;
};

// Every request the server received, in arrival order. Safe to read from the
// test thread while the server's worker threads add to it.
class RequestRecorder {
 public:
  void add(RecordedRequest request);
  std::vector<RecordedRequest> all() const;
  // Requests whose method matches (case-insensitive) and whose scoped path
  // matches `pathPattern` (same patterns as routes: "/products/{id}").
  std::vector<RecordedRequest> matching(std::string_view method, std::string_view pathPattern) const;
  int count(std::string_view method, std::string_view pathPattern) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace devserver
