/*
 * Checks the JsonRead helpers, which each read one key of a JSON object as one kind of value.
 * Missing or null keys give a default, and a wrong type throws JsonReadError carrying the key.
 * Also checks truncateToInt's range guard and parseIsoDate's accepted forms, including which
 * parsed times come back as UTC.
 */
#include <gtest/gtest.h>

#include "models/json_reader.h"

namespace {

// Parses test text into an object for the JsonRead calls.
Json obj(const char* text) { return Json::parse(text); }

// integer accepts only JSON integers that fit qint64. Missing or null gives 0, while 12.0, text,
// bool and 18446744073709551615 fail.
TEST(JsonReaderTest, IntegerTellsAJsonIntegerFromAReal) {
  struct Case {
    const char* json;
    std::optional<qint64> value;  // nullopt: the read fails
  } cases[] = {
      {R"({"v":12})", 12},
      {R"({"v":-3})", -3},
      {R"({"v":null})", 0},
      {R"({})", 0},
      {R"({"v":12.0})", std::nullopt},
      {R"({"v":"12"})", std::nullopt},
      {R"({"v":true})", std::nullopt},
      {R"({"v":18446744073709551615})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    if (c.value) {
      EXPECT_EQ(JsonRead::integer(obj(c.json), "v"), *c.value);
    } else {
      try {
        JsonRead::integer(obj(c.json), "v");
        ADD_FAILURE() << "expected a failure";
      } catch (const JsonReadError& e) {
        // The error must name the key that failed, here "v".
        EXPECT_EQ(e.key(), "v");
      }
    }
  }
}

// whole truncates toward zero (12.9 gives 12, -12.9 gives -12) and throws when the value cannot
// fit. number takes integers and reals but not text. truncateToInt is empty for NaN, infinity and
// 2^63, but -2^63 fits exactly and returns the minimum.
TEST(JsonReaderTest, WholeAndNumberNeverOverflow) {
  EXPECT_EQ(JsonRead::whole(obj(R"({"v":12.9})"), "v"), 12);
  EXPECT_EQ(JsonRead::whole(obj(R"({"v":-12.9})"), "v"), -12);
  EXPECT_THROW(JsonRead::whole(obj(R"({"v":1e300})"), "v"), JsonReadError);
  EXPECT_THROW(JsonRead::whole(obj(R"({"v":"5"})"), "v"), JsonReadError);
  EXPECT_DOUBLE_EQ(JsonRead::number(obj(R"({"v":15000})"), "v"), 15000.0);
  EXPECT_DOUBLE_EQ(JsonRead::number(obj(R"({"v":2.5})"), "v"), 2.5);
  EXPECT_THROW(JsonRead::number(obj(R"({"v":"2.5"})"), "v"), JsonReadError);
  EXPECT_FALSE(JsonRead::truncateToInt(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(JsonRead::truncateToInt(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(JsonRead::truncateToInt(9223372036854775808.0));
  EXPECT_EQ(JsonRead::truncateToInt(-9223372036854775808.0), std::numeric_limits<qint64>::min());
}

// text returns the default for missing or null but throws on a number, while anyText writes any
// non-text value as compact JSON. object returns nullptr for null and throws for an array, and
// textList throws when the list holds a non-text element.
TEST(JsonReaderTest, TextKindsAndDefaults) {
  const Json o = obj(R"({"s":"Kopi","n":7,"r":2.5,"b":false,"l":[1,"a"],"o":{"k":1},"z":null})");
  EXPECT_EQ(JsonRead::text(o, "s"), "Kopi");
  EXPECT_EQ(JsonRead::text(o, "missing", "dflt"), "dflt");
  EXPECT_EQ(JsonRead::text(o, "z", "dflt"), "dflt");
  EXPECT_THROW(JsonRead::text(o, "n"), JsonReadError);
  EXPECT_EQ(JsonRead::anyText(o, "n"), "7");
  EXPECT_EQ(JsonRead::anyText(o, "r"), "2.5");
  EXPECT_EQ(JsonRead::anyText(o, "b"), "false");
  EXPECT_EQ(JsonRead::anyText(o, "l"), R"([1,"a"])");
  EXPECT_EQ(JsonRead::boolean(o, "b", true), false);
  EXPECT_THROW(JsonRead::boolean(o, "n"), JsonReadError);
  EXPECT_THROW(JsonRead::object(o, "l"), JsonReadError);
  EXPECT_THROW(JsonRead::textList(o, "l"), JsonReadError);
  EXPECT_EQ(JsonRead::object(o, "z"), nullptr);
  ASSERT_NE(JsonRead::object(o, "o"), nullptr);
}

// A Z or an offset (with or without a colon, hours only, or negative) is converted to UTC. Without
// one the time is kept as written and not marked UTC. A space or "T" may separate date and time,
// seconds may be missing, a comma fraction reads, digits past milliseconds are cut, and a
// lowercase z counts. Dangling separators, a short offset, trailing characters or an impossible
// date give nothing.
TEST(JsonReaderTest, IsoDates) {
  struct Case {
    const char* text;
    const char* utcOrAsWritten;  // nullptr: absent
    bool utc;
  } cases[] = {
      {"2024-03-05T10:20:30Z", "2024-03-05T10:20:30.000", true},
      {"2024-03-05T17:20:30+07:00", "2024-03-05T10:20:30.000", true},
      {"2024-03-05T17:20:30+0700", "2024-03-05T10:20:30.000", true},
      {"2024-03-05T10:20:30", "2024-03-05T10:20:30.000", false},
      {"2024-03-05 10:20:30", "2024-03-05T10:20:30.000", false},
      {"2024-03-05T10:20:30.123456Z", "2024-03-05T10:20:30.123", true},
      {"2024-03-05", "2024-03-05T00:00:00.000", false},
      {"  2024-03-05T10:20:30Z  ", "2024-03-05T10:20:30.000", true},
      {"2024-03-05T17:20 +07", "2024-03-05T10:20:00.000", true},
      {"2024-03-05T02:00:00-05:30", "2024-03-05T07:30:00.000", true},
      {"2024-03-05 10:20:30,5", "2024-03-05T10:20:30.500", false},
      {"2024-03-05T10:20", "2024-03-05T10:20:00.000", false},
      {"2024-03-05z", "2024-03-05T00:00:00.000", true},
      {"kemarin", nullptr, false},
      {"2024-13-45T10:00:00Z", nullptr, false},
      {"2024-03-05T", nullptr, false},
      {"2024-03-05T10:20:", nullptr, false},
      {"2024-03-05T10:20:30.", nullptr, false},
      {"2024-03-05T10:20:30+07:0", nullptr, false},
      {"2024-03-05T10:20:30Z!", nullptr, false},
      {"\u0662\u0660\u0662\u0664-03-05", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = JsonRead::parseIsoDate(c.text);
    if (!c.utcOrAsWritten) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    ASSERT_TRUE(d.has_value());
    // The string comparison covers the converted fields down to the millisecond.
    EXPECT_EQ(d->toString("yyyy-MM-ddTHH:mm:ss.zzz"), c.utcOrAsWritten);
    EXPECT_EQ(d->timeSpec() == Qt::UTC, c.utc);
  }
  // date requires a text value; a bare number fails.
  EXPECT_THROW(JsonRead::date(obj(R"({"d":20240305})"), "d"), JsonReadError);
}

}  // namespace
