#pragma once

#include <optional>
#include <string>

#include "request.h"

// Small readers shared by the route files.
namespace devserver {

// The body's field as a trimmed text; none when the body is no JSON object or
// the field is absent, null, not a text or blank.
std::optional<std::string> bodyText(const Request& request, const char* key);
// The body's field as a JSON integer (a text of digits counts too); none otherwise.
std::optional<long long> bodyInteger(const Request& request, const char* key);
// A query value parsed as a decimal integer; none when absent or not a number.
std::optional<long long> queryInteger(const Request& request, const char* key);
std::string trimmed(const std::string& text);
// The text with its ASCII letters in lower case.
std::string lower(std::string text);
// 40 hexadecimal characters from the system's random source.
std::string randomHex();

}  // namespace devserver
