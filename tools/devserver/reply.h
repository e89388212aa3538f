#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

namespace devserver {

using Json = nlohmann::ordered_json;

// What a route handler answers.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  httplib::Headers headers;  // extra headers

  static Reply json(int status, const Json& body);
  // {"message": text}.
  static Reply message(int status, const std::string& text);
  // 422 {"message": the first error text, "errors": {field: [texts]}}.
  static Reply validation(const Json& errors);
  static Reply raw(int status, std::string bytes, std::string contentType);
  static Reply noContent();

  bool ok() const { return status >= 200 && status < 300; }
};

}  // namespace devserver
