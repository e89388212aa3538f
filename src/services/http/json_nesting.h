#pragma once

#include <QByteArray>

#include <optional>

#include "models/json_reader.h"

// Response bodies are parsed with a bound on how deep they nest: every later
// step (masking, copying, printing, reading) may then recurse once per level
// without risking the stack. The bound is kept while parsing, in the same
// pass, so a too deep value is never built and a large answer is read once.
namespace JsonNesting {

// Deeper than this, an answer is unreadable.
constexpr int kMaxDepth = 512;

struct Decoded {
  // Empty bytes give nothing; text that is not JSON gives a JSON string.
  std::optional<Json> body;
  // Objects and arrays opened deeper than the limit before the text ended
  // or turned out not to be JSON; `body` is then empty.
  bool tooDeep = false;
};

Decoded decode(const QByteArray& bytes, int limit = kMaxDepth);

}  // namespace JsonNesting
