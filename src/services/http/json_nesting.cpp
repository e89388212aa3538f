#include "services/http/json_nesting.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace JsonNesting {

namespace {

// Builds the tree from the library's public event interface, with the depth
// kept in front: returning false from a start event ends the parse right
// there. The library's parse callback would give the depth too, but the
// library (3.11) then searches the enclosing container at every object's end,
// which makes a long list of objects quadratic: a 1 MiB answer of "{}"s took
// minutes.
class BoundedBuilder final : public nlohmann::json_sax<Json> {
 public:
  BoundedBuilder(Json& result, int limit) : root_(result), limit_(std::size_t(std::max(limit, 0))) {}

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(value); }
  bool binary(binary_t& value) override { return add(std::move(value)); }
  bool key(string_t& name) override {
    member_ = &(*open_.back())[name];
    return true;
  }
  bool start_object(std::size_t) override { return open(Json::value_t::object); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::value_t::array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception&) override { return false; }

  bool tooDeep() const { return tooDeep_; }

 private:
  bool open(Json::value_t kind) {
    if (open_.size() >= limit_) {
      tooDeep_ = true;
      return false;
    }
    open_.push_back(place(kind));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  template <class Value>
  bool add(Value&& value) {
    place(std::forward<Value>(value));
    return true;
  }

  // A container's members are added only while it is the innermost open
  // one, so the addresses kept in open_ stay valid.
  template <class Value>
  Json* place(Value&& value) {
    if (open_.empty()) {
      root_ = Json(std::forward<Value>(value));
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.emplace_back(std::forward<Value>(value));
      return &parent.back();
    }
    *member_ = Json(std::forward<Value>(value));
    return member_;
  }

  Json& root_;
  std::size_t limit_;
  std::vector<Json*> open_;
  Json* member_ = nullptr;  // the slot the last key made in the innermost object
  bool tooDeep_ = false;
};

}  // namespace

Decoded decode(const QByteArray& bytes, int limit) {
  Decoded decoded;
  if (bytes.isEmpty()) return decoded;
  Json parsed;
  BoundedBuilder builder(parsed, limit);
  if (Json::sax_parse(bytes.constBegin(), bytes.constEnd(), &builder)) {
    decoded.body = std::move(parsed);
  } else if (builder.tooDeep()) {
    decoded.tooDeep = true;
  } else {
    decoded.body = Json(bytes.toStdString());
  }
  return decoded;
}

}  // namespace JsonNesting
