#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <QList>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Every server record is read through these functions, so the server's types
// are checked the same way everywhere: a missing or null key takes the
// default, a value of the wrong type throws JsonReadError naming the key and
// fails the whole read.
using Json = nlohmann::ordered_json;

class JsonReadError : public std::runtime_error {
 public:
  JsonReadError(std::string key, const std::string& expected);
  const std::string& key() const { return key_; }
  const std::string& expected() const { return expected_; }

  // The same failure seen from the enclosing record, so the message names the
  // whole way down ("outlets[2].id").
  JsonReadError within(std::string_view parent) const;

 private:
  std::string key_;
  std::string expected_;
};

namespace JsonRead {

// True when the key is absent or null.
bool isMissing(const Json& object, std::string_view key);

// "text": a JSON string; anything else but null fails.
QString text(const Json& object, std::string_view key, const QString& fallback = {});
std::optional<QString> optText(const Json& object, std::string_view key);

// "any to text": any JSON value as its text form (a string as it is, a number
// or bool as written, an object or list as compact JSON).
QString anyText(const Json& object, std::string_view key, const QString& fallback = {});
std::optional<QString> optAnyText(const Json& object, std::string_view key);
QString textForm(const Json& value);

// "integer": a JSON integer only; 12.0 and "12" fail.
qint64 integer(const Json& object, std::string_view key, qint64 fallback = 0);
std::optional<qint64> optInteger(const Json& object, std::string_view key);

// "whole number": any JSON number, truncated toward zero. A value beyond the
// 64-bit range fails rather than overflowing.
qint64 whole(const Json& object, std::string_view key, qint64 fallback = 0);
std::optional<qint64> optWhole(const Json& object, std::string_view key);

// "number": any JSON number as a real.
double number(const Json& object, std::string_view key, double fallback = 0.0);
std::optional<double> optNumber(const Json& object, std::string_view key);

// "bool": JSON true or false.
bool boolean(const Json& object, std::string_view key, bool fallback = false);
std::optional<bool> optBoolean(const Json& object, std::string_view key);

// An ISO 8601 text; an unreadable text is absent, a non-text fails. A text
// with a zone designator is held in UTC, one without as written.
std::optional<QDateTime> date(const Json& object, std::string_view key);
std::optional<QDateTime> parseIsoDate(const QString& text);

// A nested object or list: nullptr when missing or null, fails when present
// with another type.
const Json* object(const Json& object, std::string_view key);
const Json* array(const Json& object, std::string_view key);

// A nested object that must be there: missing, null or another type fails.
const Json& requiredObject(const Json& object, std::string_view key);

// A list of records: missing or null gives an empty list; otherwise every
// element must be an object and is read by `read`. A failure inside an element
// names the element ("outlets[2].id").
template <typename Read>
auto objectList(const Json& obj, std::string_view key, Read read) -> QList<decltype(read(obj))>;

// A list of texts; every element must be a string.
QStringList textList(const Json& object, std::string_view key);

// Whole-value helpers for the top of a reply.
void requireObject(const Json& value, std::string_view what);

// Safe conversion of a real to an integer: nullopt for NaN, infinities and
// values outside the 64-bit range.
std::optional<qint64> truncateToInt(double value);

QString toQString(const std::string& s);
std::string toStd(const QString& s);

[[noreturn]] void failWith(std::string_view key, const char* expected);

template <typename Read>
auto objectList(const Json& obj, std::string_view key, Read read) -> QList<decltype(read(obj))> {
  QList<decltype(read(obj))> out;
  const Json* list = array(obj, key);
  if (!list) return out;
  out.reserve(qsizetype(list->size()));
  std::size_t index = 0;
  for (const Json& element : *list) {
    const std::string where = std::string(key) + "[" + std::to_string(index++) + "]";
    if (!element.is_object()) failWith(where, "an object");
    try {
      out.append(read(element));
    } catch (const JsonReadError& e) {
      throw e.within(where);
    }
  }
  return out;
}

}  // namespace JsonRead
