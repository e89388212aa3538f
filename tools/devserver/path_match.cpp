/*
 * Splits, matches and percent-codes request paths and query strings. splitPattern breaks a path on
 * slashes and drops empty pieces; decodePathSegments uses it and decodes each piece afterwards, so
 * matchPathPattern compares a route pattern against segments that already hold any encoded slash.
 * parseQuery decodes form-style pairs in the order they arrive.
 */
#include "path_match.h"

namespace devserver {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Empty pieces are skipped, so "/a//b/" gives "a" and "b", and the leading slash adds nothing.
std::vector<std::string_view> splitPattern(std::string_view pattern) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (pos <= pattern.size()) {
    size_t next = pattern.find('/', pos);
    if (next == std::string_view::npos) next = pattern.size();
    if (next > pos) parts.push_back(pattern.substr(pos, next - pos));
    pos = next + 1;
  }
  return parts;
}

}  // namespace

bool matchPathPattern(std::string_view pattern, const std::vector<std::string>& segments,
                      std::map<std::string, std::string>* params) {
  const auto parts = splitPattern(pattern);
  std::map<std::string, std::string> found;
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto part = parts[i];
    // A "*" counts as a wildcard only as the last part; elsewhere it must match a segment
    // literally. When it matches, params gets only the names found before it.
    if (part == "*" && i + 1 == parts.size()) {
      if (params) *params = std::move(found);
      return true;
    }
    // Example: "/laundry/orders/{id}/status" against laundry, orders, 7, status fills id with "7";
    // on any failure params is left unchanged.
    if (i >= segments.size()) return false;
    if (part.size() >= 2 && part.front() == '{' && part.back() == '}') {
      found[std::string(part.substr(1, part.size() - 2))] = segments[i];
    } else if (part != segments[i]) {
      return false;
    }
  }
  // Rejects paths longer than the pattern, since the loop only walks the pattern's parts.
  if (parts.size() != segments.size()) return false;
  if (params) *params = std::move(found);
  return true;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // An escape needs two characters after the percent sign; a short or non-hex escape such as
    // "%4" or "%zz" is kept as written.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hexValue(text[i + 1]);
      const int lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(plusIsSpace && c == '+' ? ' ' : c);
  }
  return out;
}

std::string percentEncodeSegment(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Letters, digits and "-_.~" pass through; every other byte becomes an upper-case escape, so a
    // space gives "%20" and a slash "%2F".
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_' ||
        u == '.' || u == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

std::vector<std::string> decodePathSegments(std::string_view rawPath) {
  std::vector<std::string> segments;
  for (const auto part : splitPattern(rawPath)) segments.push_back(percentDecode(part, false));
  return segments;
}

std::string joinSegments(const std::vector<std::string>& segments) {
  if (segments.empty()) return "/";
  std::string out;
  for (const auto& s : segments) {
    out += '/';
    out += s;
  }
  return out;
}

QueryPairs parseQuery(std::string_view rawQuery) {
  QueryPairs pairs;
  size_t pos = 0;
  while (pos < rawQuery.size()) {
    size_t next = rawQuery.find('&', pos);
    if (next == std::string_view::npos) next = rawQuery.size();
    const auto item = rawQuery.substr(pos, next - pos);
    // Empty pieces, as in "a=1&&b", are skipped; a key without "=" gets an empty value, and
    // repeated keys are all kept in order.
    if (!item.empty()) {
      const size_t eq = item.find('=');
      if (eq == std::string_view::npos) {
        pairs.emplace_back(percentDecode(item, true), std::string());
      } else {
        pairs.emplace_back(percentDecode(item.substr(0, eq), true), percentDecode(item.substr(eq + 1), true));
      }
    }
    pos = next + 1;
  }
  return pairs;
}

}  // namespace devserver
