/*
 * Implements the typed JSON readers. Every getter goes through find, which treats a missing key, a
 * null value or a non-object container as absent. The opt forms give nullopt for absent and the
 * plain forms give their fallback. The type-checked getters throw JsonReadError through fail.
 * Dates are shape-checked by splitIso, then rebuilt into a text that Qt's ISO parser accepts.
 */
#include "models/json_reader.h"

#include "models/json_text.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

JsonReadError::JsonReadError(std::string key, const std::string& expected)
    : std::runtime_error("key '" + key + "': expected " + expected), key_(std::move(key)), expected_(expected) {}

// Prefixes the parent path with a dot, so "id" within "outlets[2]" becomes "outlets[2].id".
// Repeated calls build the full path.
JsonReadError JsonReadError::within(std::string_view parent) const {
  return JsonReadError(std::string(parent) + "." + key_, expected_);
}

namespace JsonRead {

namespace {

// A non-object container also counts as absent, so reading a key from a list or a scalar gives the
// fallback rather than throwing.
const Json* find(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void fail(std::string_view key, const char* expected) { throw JsonReadError(std::string(key), expected); }

// Integers above qint64's maximum fail. Reals are truncated toward zero (-2.7 gives -2), and a
// real out of range fails. A non-number fails with "a number".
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

// For example, 3.9 gives 3, -3.9 gives -3, and NaN or infinity gives nullopt.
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

// Absent gives nullopt, and present with the wrong type throws with the key's name. The other
// typed getters below follow the same pattern.
std::optional<QString> optText(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(key, "a text");
  return toQString(v->get_ref<const std::string&>());
}

QString text(const Json& object, std::string_view key, const QString& fallback) {
  return optText(object, key).value_or(fallback);
}

// Never throws on type. A string comes back unquoted, null as the word "null", and anything else
// as compact JSON (12 gives "12", true gives "true").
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
  // Only JSON integers pass, so 12.0 fails here even though wholeOf would accept it.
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

namespace {

// The shapes the server writes: a date, then optionally "T" or a blank, the
// time with or without seconds and any number of fraction digits, then
// optionally (after blanks) "Z" or an offset of hours with or without
// minutes. Read by hand: a date is read for every record of a list.
struct IsoParts {
  QStringView date;
  QStringView time;
  QStringView fraction;
  QStringView zone;
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool digitsAt(QStringView s, qsizetype at, qsizetype count) {
  if (at < 0 || at + count > s.size()) return false;
  for (qsizetype i = at; i < at + count; ++i) {
    if (!isDigit(s[i])) return false;
  }
  return true;
}

bool charAt(QStringView s, qsizetype at, char16_t c) { return at < s.size() && s[at] == c; }

// Checks a fixed "YYYY-MM-DD" prefix, then an optional time, fraction and zone; any character left
// over rejects the text. For example, "2024-03-05 10:30,5 +0700" gives time "10:30", fraction "5"
// and zone "+0700".
std::optional<IsoParts> splitIso(QStringView s) {
  IsoParts parts;
  if (!(digitsAt(s, 0, 4) && charAt(s, 4, u'-') && digitsAt(s, 5, 2) && charAt(s, 7, u'-') && digitsAt(s, 8, 2)))
    return std::nullopt;
  parts.date = s.first(10);
  qsizetype at = 10;
  // A time needs at least hours and minutes. In "2024-03-05T10" the "T10" is left unread, so the
  // whole text is rejected.
  if ((charAt(s, at, u'T') || charAt(s, at, u' ')) && digitsAt(s, at + 1, 2) && charAt(s, at + 3, u':') &&
      digitsAt(s, at + 4, 2)) {
    qsizetype end = at + 6;
    if (charAt(s, end, u':') && digitsAt(s, end + 1, 2)) end += 3;
    parts.time = s.sliced(at + 1, end - at - 1);
    at = end;
    if ((charAt(s, at, u'.') || charAt(s, at, u',')) && digitsAt(s, at + 1, 1)) {
      qsizetype digitsEnd = at + 1;
      while (digitsEnd < s.size() && isDigit(s[digitsEnd])) ++digitsEnd;
      parts.fraction = s.sliced(at + 1, digitsEnd - at - 1);
      at = digitsEnd;
    }
  }
  while (at < s.size() && (s[at] == u' ' || (s[at] >= u'\t' && s[at] <= u'\r'))) ++at;
  if (charAt(s, at, u'Z') || charAt(s, at, u'z')) {
    parts.zone = s.sliced(at, 1);
    ++at;
  } else if ((charAt(s, at, u'+') || charAt(s, at, u'-')) && digitsAt(s, at + 1, 2)) {
    qsizetype end = at + 3;
    if (charAt(s, end, u':') && digitsAt(s, end + 1, 2)) end += 3;
    else if (digitsAt(s, end, 2)) end += 2;
    parts.zone = s.sliced(at, end - at);
    at = end;
  }
  if (at != s.size()) return std::nullopt;
  return parts;
}

}  // namespace

std::optional<QDateTime> parseIsoDate(const QString& input) {
  const QString s = input.trimmed();
  if (s.isEmpty()) return std::nullopt;
  const std::optional<IsoParts> parts = splitIso(s);
  if (!parts) return std::nullopt;
  // Qt reads "T", seconds and at most milliseconds, and an offset with a colon.
  QString normalized;
  normalized.reserve(30);
  normalized += parts->date;
  if (!parts->time.isEmpty()) {
    normalized += u'T';
    normalized += parts->time;
    // A five-character "HH:MM" gains seconds, so "10:30" becomes "10:30:00".
    if (parts->time.size() == 5) normalized += QLatin1String(":00");
    if (!parts->fraction.isEmpty()) {
      normalized += u'.';
      // The fraction is cut or padded to exactly three digits: "5" becomes ".500" and "123456"
      // becomes ".123". Extra digits are dropped, not rounded.
      normalized += parts->fraction.first(std::min<qsizetype>(3, parts->fraction.size()));
      for (qsizetype i = parts->fraction.size(); i < 3; ++i) normalized += u'0';
    }
  } else {
    // A date alone is read as midnight, so "2024-03-05" becomes "2024-03-05T00:00:00".
    normalized += QLatin1String("T00:00:00");
  }
  const QStringView zone = parts->zone;
  if (zone == u"z" || zone == u"Z") {
    normalized += u'Z';
  } else if (zone.size() == 3) {
    normalized += zone;
    normalized += QLatin1String(":00");
  } else if (zone.size() == 5) {
    normalized += zone.first(3);
    normalized += u':';
    normalized += zone.sliced(3);
  } else {
    normalized += zone;
  }
  QDateTime dt = QDateTime::fromString(normalized, Qt::ISODateWithMs);
  // Qt still rejects impossible fields such as month 13 or hour 25, which the shape check lets
  // through.
  if (!dt.isValid()) return std::nullopt;
  // For example, "2024-03-05T10:00+07:00" is held as 03:00 UTC.
  if (!zone.isEmpty()) dt = dt.toUTC();
  return dt;
}

std::optional<QDateTime> date(const Json& object, std::string_view key) {
  auto t = optText(object, key);
  if (!t) return std::nullopt;
  // A non-text value has already thrown in optText. Only an unreadable text becomes nullopt here,
  // so the caller cannot tell it apart from a missing key.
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

// A single non-string element fails the whole list, and the error names only the key, not the
// index.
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
