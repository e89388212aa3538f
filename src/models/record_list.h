#pragma once

#include <QList>

#include <string>
#include <string_view>

#include "models/json_reader.h"

// Lists of records inside a server reply. A strict list fails as a whole when
// one element is not an object or does not read, so a screen never shows a
// half-read catalogue or sale.
namespace RecordList {

// A list value already in hand (a bare reply, or one found under some key).
template <typename T>
QList<T> fromArray(const Json& list, std::string_view key) {
  if (!list.is_array()) JsonRead::failWith(key, "a list");
  QList<T> out;
  out.reserve(qsizetype(list.size()));
  std::size_t index = 0;
  for (const Json& element : list) {
    const std::string where = std::string(key) + "[" + std::to_string(index++) + "]";
    if (!element.is_object()) JsonRead::failWith(where, "an object");
    try {
      out.append(T::fromJson(element));
    } catch (const JsonReadError& e) {
      throw e.within(where);
    }
  }
  return out;
}

// Absent or null gives an empty list; any other non-list fails.
template <typename T>
QList<T> read(const Json& object, std::string_view key) {
  return JsonRead::objectList(object, key, [](const Json& e) { return T::fromJson(e); });
}

}  // namespace RecordList
