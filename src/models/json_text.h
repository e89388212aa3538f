#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "models/json_reader.h"

// Compact JSON text of a value, written without recursion so that a deeply
// nested server value cannot exhaust the stack, and cut at `maxBytes` so a
// huge one costs no more than the text kept.
namespace JsonText {

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

// Object keys for which `isSecret` answers true print their non-null value as
// `mask`. Invalid UTF-8 prints as U+FFFD. When the text was cut, `*cut` is set.
std::string compact(const Json& value, std::size_t maxBytes = kUnlimited,
                    const std::function<bool(const std::string&)>& isSecret = nullptr, const char* mask = "***",
                    bool* cut = nullptr);

}  // namespace JsonText
