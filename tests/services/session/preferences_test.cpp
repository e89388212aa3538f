#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

}  // namespace
