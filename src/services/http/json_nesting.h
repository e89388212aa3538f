#pragma once

#include <QByteArray>

// How deep a JSON text nests, measured on the bytes before anything parses or
// walks it: every later step (masking, copying, printing, reading) may then
// recurse once per level without risking the stack.
namespace JsonNesting {

// Deeper than this, an answer is unreadable.
constexpr int kMaxDepth = 512;

// True when the brackets and braces outside strings open deeper than `limit`.
// Unbalanced or invalid text is measured the same way; the parser rejects it
// afterwards.
bool deeperThan(const QByteArray& bytes, int limit = kMaxDepth);

}  // namespace JsonNesting
