#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "services/session/preferences.h"

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.path() + "/preferences.ini";
    Preferences::useFileForTesting(path);
  }
  void TearDown() override { Preferences::useFileForTesting(dir.path() + "/other.ini"); }

  // What the next start would read: the file's own text (a QSettings in
  // this process would share the cached copy instead of reading the disk).
  std::optional<QString> onDisk(const QString& key) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    bool inGroup = false;
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      if (line.startsWith('[')) inGroup = line == '[' + key + ']';
      else if (inGroup && line.startsWith("value=")) return line.mid(6);
    }
    return std::nullopt;
  }

  QTemporaryDir dir;
  QString path;
};

// The store is cached: a write is read back at once, reaches the file behind
// the caller, and flush() sends it now.
TEST_F(PreferencesTest, WritesAreSeenAtOnceAndReachTheFileBehindOrOnFlush) {
  Preferences::setString("user_name", "Rina");
  Preferences::setInt("outlet_id", 7);
  EXPECT_EQ(Preferences::getString("user_name"), QString("Rina"));
  EXPECT_EQ(Preferences::getInt("outlet_id"), 7);
  EXPECT_EQ(Preferences::getString("outlet_id"), std::nullopt) << "typed as before";
  EXPECT_EQ(onDisk("user_name"), std::nullopt) << "not synced on every write";

  EXPECT_TRUE(QTest::qWaitFor([&] { return onDisk("user_name").has_value(); }, 5000)) << "flushed behind";

  Preferences::remove("user_name");
  Preferences::setBool("printer_auto", true);
  Preferences::flush();
  EXPECT_EQ(onDisk("user_name"), std::nullopt);
  EXPECT_EQ(onDisk("printer_auto"), QString("true"));

  // A fresh start reads what was flushed.
  Preferences::reloadForTesting();
  EXPECT_EQ(Preferences::getBool("printer_auto"), true);
  EXPECT_EQ(Preferences::getInt("outlet_id"), 7);
  EXPECT_FALSE(Preferences::contains("user_name"));
}

// Rewriting a value as it is stored leaves the file alone (cached answers
// rewrite the same values after every request); any change still reaches it.
TEST_F(PreferencesTest, AnUnchangedRewriteLeavesTheFileAloneAndAChangeReachesIt) {
  struct Case {
    const char* name;
    std::function<void()> first;
    std::function<void()> again;
    bool written;
  };
  const Case cases[] = {
      {"same bool", [] { Preferences::setBool("auto_print", true); }, [] { Preferences::setBool("auto_print", true); },
       false},
      {"same text", [] { Preferences::setString("outlet_name", "Senja"); },
       [] { Preferences::setString("outlet_name", "Senja"); }, false},
      {"same list",
       [] {
         Preferences::setStringList("recent", {"a", "b"});
       },
       [] {
         Preferences::setStringList("recent", {"a", "b"});
       },
       false},
      {"changed bool", [] { Preferences::setBool("auto_print", true); },
       [] { Preferences::setBool("auto_print", false); }, true},
      {"changed list",
       [] {
         Preferences::setStringList("recent", {"a", "b"});
       },
       [] {
         Preferences::setStringList("recent", {"c", "d"});
       },
       true},
      {"same text, other type", [] { Preferences::setString("outlet_id", "7"); },
       [] { Preferences::setInt("outlet_id", 7); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.first();
    Preferences::flush();
    ASSERT_TRUE(QFile::remove(path));
    c.again();
    Preferences::flush();
    EXPECT_EQ(QFile::exists(path), c.written);
  }
}

}  // namespace
