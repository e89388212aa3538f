/*
 * Small readers that turn request body fields and query values into trimmed text or integers, plus
 * text helpers and a random hex token. Each reader answers nothing rather than failing, so a route
 * treats a malformed field like an absent one.
 */
#include "route_helpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <random>

namespace devserver {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // An all-blank text returns here, before the last-character search would also find nothing.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::optional<std::string> bodyText(const Request& request, const char* key) {
  if (!request.bodyIsJson || !request.json.is_object()) return std::nullopt;
  const auto it = request.json.find(key);
  if (it == request.json.end() || !it->is_string()) return std::nullopt;
  std::string value = trimmed(it->get<std::string>());
  if (value.empty()) return std::nullopt;
  return value;
}

namespace {
std::optional<long long> parseInteger(const std::string& text) {
  long long value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Rejects trailing characters ("12a" stops at 'a') and out-of-range values. from_chars accepts
  // no leading '+' or spaces, which is why callers trim first.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<long long> bodyInteger(const Request& request, const char* key) {
  if (!request.bodyIsJson || !request.json.is_object()) return std::nullopt;
  const auto it = request.json.find(key);
  if (it == request.json.end()) return std::nullopt;
  // A JSON real such as 3.0 gives nothing here, while the text " 42 " gives 42.
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_string()) return parseInteger(trimmed(it->get<std::string>()));
  return std::nullopt;
}

std::optional<long long> queryInteger(const Request& request, const char* key) {
  const auto value = request.queryValue(key);
  if (!value) return std::nullopt;
  return parseInteger(trimmed(*value));
}

std::string randomHex() {
  static const char* const kHex = "0123456789abcdef";
  std::random_device device;
  std::string out;
  // Masking with 15 keeps the low four bits of each draw, giving one hex digit per draw.
  for (int i = 0; i < 40; ++i) out.push_back(kHex[device() & 15]);
  return out;
}

}  // namespace devserver
