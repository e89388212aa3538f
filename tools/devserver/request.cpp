/*
 * Lookups over one parsed request: a header or path parameter by name, empty when absent, and the
 * first query pair whose name matches, or none.
 */
#include "request.h"

namespace devserver {

std::string Request::header(const std::string& name) const {
  const auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

bool Request::hasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }

std::optional<std::string> Request::queryValue(std::string_view name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::string Request::param(const std::string& name) const {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

}  // namespace devserver
