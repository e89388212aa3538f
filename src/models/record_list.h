#pragma once

#include <QList>

#include <initializer_list>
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

// Where a reply keeps its list. Servers answer with a bare list or with the
// list under one of a few keys; every service looks for it the same way.
enum class ListSearch {
  // The first key present and not null holds the answer: a list, or nothing
  // usable when it is anything else.
  FirstPresent,
  // The first key that holds a list; failing that, the first non-empty list
  // under any key (servers that name their list after the resource).
  FirstListThenAny,
};

struct ListAt {
  const Json* list = nullptr;
  // The key it was found under ("data" for a bare list), for error paths.
  std::string_view key = "data";
  explicit operator bool() const { return list != nullptr; }
};

// The list in `body`: the body itself when it is a list, else searched in
// `keys` order as `search` says. Never walks deeper than one level.
ListAt findList(const Json& body, std::initializer_list<std::string_view> keys,
                ListSearch search = ListSearch::FirstPresent);

// The records of the list findList() finds; none found gives an empty list,
// a found list that does not read fails as a whole.
template <typename T>
QList<T> readFound(const Json& body, std::initializer_list<std::string_view> keys,
                   ListSearch search = ListSearch::FirstPresent) {
  const ListAt at = findList(body, keys, search);
  return at ? fromArray<T>(*at.list, at.key) : QList<T>{};
}

}  // namespace RecordList
