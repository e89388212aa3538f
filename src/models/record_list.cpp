/*
 * Finds the list of records in a server reply, searching one level deep under the given keys.
 */
#include "models/record_list.h"

namespace RecordList {

ListAt findList(const Json& body, std::initializer_list<std::string_view> keys, ListSearch search) {
  // A bare list is reported under "data" for error paths.
  if (body.is_array()) return {&body, "data"};
  if (!body.is_object()) return {};
  for (std::string_view key : keys) {
    auto it = body.find(key);
    if (it == body.end()) continue;
    if (search == ListSearch::FirstPresent) {
      if (it->is_null()) continue;
      // With FirstPresent, a present non-null value that is not a list ends the search with
      // nothing; later keys are not tried.
      return it->is_array() ? ListAt{&*it, key} : ListAt{};
    }
    if (it->is_array()) return {&*it, key};
  }
  if (search == ListSearch::FirstListThenAny) {
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it->is_array() && !it->empty()) return {&*it, "data"};
  }
  return {};
}

}  // namespace RecordList
