#pragma once

#include <QList>

#include <string_view>

#include "models/json_reader.h"

// Lists of records inside a server reply. A strict list fails as a whole when
// one element is not an object or does not read, so a screen never shows a
// half-read catalogue or sale.
namespace RecordList {

template <typename T>
QList<T> fromArray(const Json& list, std::string_view key) {
  QList<T> out;
  if (!list.is_array()) throw JsonReadError(std::string(key), "a list");
  out.reserve(qsizetype(list.size()));
  for (const Json& element : list) {
    if (!element.is_object()) throw JsonReadError(std::string(key), "a list of objects");
    out.append(T::fromJson(element));
  }
  return out;
}

// Absent or null gives an empty list; any other non-list fails.
template <typename T>
QList<T> read(const Json& object, std::string_view key) {
  const Json* list = JsonRead::array(object, key);
  if (!list) return {};
  return fromArray<T>(*list, key);
}

}  // namespace RecordList
