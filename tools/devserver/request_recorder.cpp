/*
 * Keeps a mutex-guarded list of recorded requests and answers queries over it: every request,
 * those matching a method and a route-style path pattern, or their count. Every public member
 * takes the lock. all() and matching() return copies, so a caller keeps reading its result while
 * workers go on adding. A recorded request also offers header lookups and a lenient JSON parse of
 * its body.
 */
#include "request_recorder.h"

#include <algorithm>
#include <cctype>

namespace devserver {

namespace {

// Methods are compared letter by letter ignoring ASCII case, so "get" matches "GET"; unequal
// lengths fail at once. The cast to unsigned char keeps toupper defined for bytes above 127.
bool sameMethod(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool matches(const RecordedRequest& r, std::string_view method, std::string_view pathPattern) {
  return sameMethod(r.method, method) && matchPathPattern(pathPattern, r.segments);
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
  const auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

bool RecordedRequest::hasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }

nlohmann::ordered_json RecordedRequest::json() const {
  // The non-throwing parse gives a discarded value on bad input, which becomes null here. An empty
  // body counts as bad input too.
  auto parsed = nlohmann::ordered_json::parse(body, nullptr, false);
  return parsed.is_discarded() ? nlohmann::ordered_json() : parsed;
}

void RequestRecorder::add(RecordedRequest request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(std::move(request));
}

std::vector<RecordedRequest> RequestRecorder::all() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> RequestRecorder::matching(std::string_view method, std::string_view pathPattern) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_) {
    if (matches(r, method, pathPattern)) out.push_back(r);
  }
  return out;
}

int RequestRecorder::count(std::string_view method, std::string_view pathPattern) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [&](const RecordedRequest& r) { return matches(r, method, pathPattern); }));
}

void RequestRecorder::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

}  // namespace devserver
