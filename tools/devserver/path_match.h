#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Path and query helpers shared by the router, the fault script and the
// recorder, so all three read a request's path the same way.
namespace devserver {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Matches a route pattern against decoded path segments. "{name}" takes one
// segment; a trailing "*" takes the rest (also nothing). Fills `params` when given.
bool matchPathPattern(std::string_view pattern, const std::vector<std::string>& segments,
                      std::map<std::string, std::string>* params = nullptr);

// Splits a raw path on "/" and percent-decodes each segment on its own, so an
// encoded "/" inside a segment never splits it. Empty segments are dropped.
std::vector<std::string> decodePathSegments(std::string_view rawPath);

// "/" followed by the segments joined with "/".
std::string joinSegments(const std::vector<std::string>& segments);

std::string percentDecode(std::string_view text, bool plusIsSpace);
std::string percentEncodeSegment(std::string_view text);

// Decoded query pairs in the order they were sent ("+" reads as a blank).
QueryPairs parseQuery(std::string_view rawQuery);

}  // namespace devserver
