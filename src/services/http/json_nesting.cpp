#include "services/http/json_nesting.h"

namespace JsonNesting {

namespace {

// The library's own tree builder, with a depth count in front: returning
// false from a start event ends the parse right there.
class BoundedBuilder {
 public:
  BoundedBuilder(Json& result, int limit) : tree_(result, /*allow_exceptions=*/false), limit_(limit) {}

  bool null() { return tree_.null(); }
  bool boolean(bool value) { return tree_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return tree_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return tree_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) { return tree_.number_float(value, text); }
  bool string(Json::string_t& value) { return tree_.string(value); }
  bool binary(Json::binary_t& value) { return tree_.binary(value); }
  bool key(Json::string_t& value) { return tree_.key(value); }
  bool start_object(std::size_t size) { return open() && tree_.start_object(size); }
  bool end_object() {
    --depth_;
    return tree_.end_object();
  }
  bool start_array(std::size_t size) { return open() && tree_.start_array(size); }
  bool end_array() {
    --depth_;
    return tree_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return tree_.parse_error(position, token, error);
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  bool open() {
    if (++depth_ <= limit_) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> tree_;
  int limit_;
  int depth_ = 0;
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
