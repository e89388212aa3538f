#include "models/json_reader.h"

#include "models/json_text.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

JsonReadError::JsonReadError(std::string key, const std::string& expected)
    : std::runtime_error("key '" + key + "': expected " + expected), key_(std::move(key)), expected_(expected) {}

JsonReadError JsonReadError::within(std::string_view parent) const {
  return JsonReadError(std::string(parent) + "." + key_, expected_);
}

namespace JsonRead {

namespace {

const Json* find(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void fail(std::string_view key, const char* expected) {
  throw JsonReadError(std::string(key), expected);
}

std::optional<qint64> wholeOf(const Json& v, std::string_view key) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
      fail(key, "a number within range");
    return v.get<qint64>();
  }
  if (v.is_number_float()) {
    auto n = truncateToInt(v.get<double>());
    if (!n) fail(key, "a number within range");
    return n;
  }
  fail(key, "a number");
}

}  // namespace

std::optional<qint64> truncateToInt(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double t = std::trunc(value);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (t >= 9223372036854775808.0 || t < -9223372036854775808.0) return std::nullopt;
  return static_cast<qint64>(t);
}

QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string toStd(const QString& s) { return s.toStdString(); }

bool isMissing(const Json& object, std::string_view key) { return find(object, key) == nullptr; }

std::optional<QString> optText(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(key, "a text");
  return toQString(v->get_ref<const std::string&>());
}

QString text(const Json& object, std::string_view key, const QString& fallback) {
  return optText(object, key).value_or(fallback);
}

QString textForm(const Json& value) {
  if (value.is_string()) return toQString(value.get_ref<const std::string&>());
  if (value.is_null()) return QStringLiteral("null");
  return toQString(JsonText::compact(value));
}

std::optional<QString> optAnyText(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  return textForm(*v);
}

QString anyText(const Json& object, std::string_view key, const QString& fallback) {
  return optAnyText(object, key).value_or(fallback);
}

std::optional<qint64> optInteger(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) fail(key, "an integer");
  return wholeOf(*v, key);
}

qint64 integer(const Json& object, std::string_view key, qint64 fallback) {
  return optInteger(object, key).value_or(fallback);
}

std::optional<qint64> optWhole(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  return wholeOf(*v, key);
}

qint64 whole(const Json& object, std::string_view key, qint64 fallback) {
  return optWhole(object, key).value_or(fallback);
}

std::optional<double> optNumber(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) fail(key, "a number");
  return v->get<double>();
}

double number(const Json& object, std::string_view key, double fallback) {
  return optNumber(object, key).value_or(fallback);
}

std::optional<bool> optBoolean(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) fail(key, "true or false");
  return v->get<bool>();
}

bool boolean(const Json& object, std::string_view key, bool fallback) {
  return optBoolean(object, key).value_or(fallback);
}

std::optional<QDateTime> parseIsoDate(const QString& input) {
  QString s = input.trimmed();
  if (s.isEmpty()) return std::nullopt;
  // The server writes either "T" or a blank between date and time, and up to
  // six fraction digits; Qt reads "T" and at most milliseconds.
  static const QRegularExpression shape(
      R"(^(\d{4}-\d{2}-\d{2})(?:[T ](\d{2}:\d{2}(?::\d{2})?)(?:[.,](\d+))?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)");
  const auto m = shape.match(s);
  if (!m.hasMatch()) return std::nullopt;
  QString normalized = m.captured(1);
  if (m.capturedLength(2) > 0) {
    normalized += "T" + m.captured(2);
    if (m.captured(2).size() == 5) normalized += ":00";
    if (m.capturedLength(3) > 0) normalized += "." + (m.captured(3) + "000").left(3);
  } else {
    normalized += "T00:00:00";
  }
  QString zone = m.captured(4);
  if (zone.size() == 3) zone += ":00";
  else if (zone.size() == 5) zone.insert(3, ':');
  if (zone == "z") zone = "Z";
  normalized += zone;
  QDateTime dt = QDateTime::fromString(normalized, Qt::ISODateWithMs);
  if (!dt.isValid()) return std::nullopt;
  if (!zone.isEmpty()) dt = dt.toUTC();
  return dt;
}

std::optional<QDateTime> date(const Json& object, std::string_view key) {
  auto t = optText(object, key);
  if (!t) return std::nullopt;
  return parseIsoDate(*t);
}

const Json* object(const Json& obj, std::string_view key) {
  const Json* v = find(obj, key);
  if (!v) return nullptr;
  if (!v->is_object()) fail(key, "an object");
  return v;
}

const Json* array(const Json& obj, std::string_view key) {
  const Json* v = find(obj, key);
  if (!v) return nullptr;
  if (!v->is_array()) fail(key, "a list");
  return v;
}

QStringList textList(const Json& obj, std::string_view key) {
  QStringList out;
  const Json* list = array(obj, key);
  if (!list) return out;
  for (const Json& e : *list) {
    if (!e.is_string()) fail(key, "a list of texts");
    out << toQString(e.get_ref<const std::string&>());
  }
  return out;
}

void failWith(std::string_view key, const char* expected) { fail(key, expected); }

const Json& requiredObject(const Json& obj, std::string_view key) {
  const Json* v = object(obj, key);
  if (!v) fail(key, "an object");
  return *v;
}

void requireObject(const Json& value, std::string_view what) {
  if (!value.is_object()) fail(what, "an object");
}

}  // namespace JsonRead
