#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "path_match.h"

namespace devserver {

using Json = nlohmann::ordered_json;

// Unscoped paths live directly under "/api/v1"; owner-scoped ones under
// "/api/v1/owner/{slug}" and belong to one tenant.
enum class Scope { Unscoped, Owner };

// Who may call a route. `ScopeDefault`: owner-scoped routes demand a bearer
// token, unscoped ones do not. `Public` opts an owner route out (token
// refresh); `Bearer` demands a token on an unscoped route.
enum class Access { ScopeDefault, Public, Bearer };

// What a route handler sees of one request. Free of httplib's request type so
// route files stay plain functions over this value.
struct Request {
  std::string method;
  // Decoded path after the scope prefix, always starting with "/"
  // ("/products/5" for ".../api/v1/owner/kopi-senja/products/5").
  std::string path;
  // The same path as decoded segments (a segment may hold an encoded "/").
  std::vector<std::string> segments;
  // The request target exactly as received, query included and in its order.
  std::string target;
  std::string rawQuery;      // the text after "?", empty when none
  QueryPairs query;          // decoded pairs in the order sent
  httplib::Headers headers;  // case-insensitive names
  std::string body;
  // The body parsed as JSON; `bodyIsJson` is false for an empty or malformed body.
  Json json;
  bool bodyIsJson = false;

  Scope scope = Scope::Unscoped;
  std::string slug;                           // decoded owner slug; empty when unscoped
  std::string routePattern;                   // pattern of the matched route ("/products/{id}")
  std::map<std::string, std::string> params;  // "{id}" → decoded segment
  int userId = 0;                             // the token's user on bearer routes, else 0
  std::string bearerToken;                    // the token the request carried, when any

  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
  // First query value of `name`, or none.
  std::optional<std::string> queryValue(std::string_view name) const;
  // Path parameter ("id" for "{id}"); empty when absent.
  std::string param(const std::string& name) const;
};

}  // namespace devserver
