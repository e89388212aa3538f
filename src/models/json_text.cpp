/*
 * Writes a JSON value as compact text, keeping a stack of open containers instead of recursing.
 * Each turn of the loop emits one member or one closing bracket. It stops once the text passes
 * maxBytes, then cuts to maxBytes and reports whether anything was left out. Keys judged secret
 * get the mask in place of their non-null value.
 */
#include "models/json_text.h"

#include <algorithm>
#include <vector>

namespace JsonText {

namespace {

std::string scalarText(const Json& value, std::size_t room) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    // Only as much of a long text as can be kept is escaped.
    if (s.size() > room) return Json(s.substr(0, room)).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string compact(const Json& value, std::size_t maxBytes, const std::function<bool(const std::string&)>& isSecret,
                    const char* mask, bool* cut) {
  struct Frame {
    const Json* node;
    Json::const_iterator next;
    bool first;
  };
  std::string out;
  std::vector<Frame> open;
  const std::string maskText = Json(mask).dump();

  auto enter = [&](const Json& v) {
    if (v.is_object() || v.is_array()) {
      out += v.is_object() ? '{' : '[';
      open.push_back(Frame{&v, v.cbegin(), true});
    } else {
      // A scalar gets one byte more than the room left, so an over-long one pushes the text past
      // maxBytes and is marked cut. With maxBytes 10 and 4 bytes written, the room is 7 characters
      // of string before escaping.
      out += scalarText(v, maxBytes == kUnlimited ? kUnlimited : maxBytes - std::min(maxBytes, out.size()) + 1);
    }
  };

  enter(value);
  while (!open.empty() && out.size() <= maxBytes) {
    Frame& top = open.back();
    if (top.next == top.node->cend()) {
      out += top.node->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (!top.first) out += ',';
    top.first = false;
    const auto it = top.next++;
    if (top.node->is_object()) {
      out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ':';
      if (isSecret && isSecret(it.key()) && !it->is_null()) {
        out += maskText;
        continue;
      }
    }
    enter(*it);  // may grow `open`; `top` is not used after this
  }
  const bool wasCut = out.size() > maxBytes || !open.empty();
  if (out.size() > maxBytes) out.resize(maxBytes);
  if (cut) *cut = wasCut;
  return out;
}

}  // namespace JsonText
