/*
 * Tests ErrorLogService, a singleton that appends formatted error entries to error_log.txt in a
 * folder and rotates that file into error_log.1.txt. The fixture resets the singleton and points
 * it at a fresh temporary folder before each test, then resets it again afterwards. reinit repeats
 * reset, folder and init, so a case can prepare files first. The tests cover the entry format,
 * that entries are on disk when logError returns, that init keeps an existing file and does its
 * work once, folder creation, rotation at the size limit, and that logging is off without a folder
 * or before init.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "base/error_log_service.h"
#include "support/run_task.h"

using kaveron::test::runTask;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  // A missing or unopenable file reads as empty, so the checks against it fail instead of
  // throwing.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class ErrorLogServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    log().resetForTesting();
    log().setFolderForTesting(dir_.path());
  }
  void TearDown() override { log().resetForTesting(); }

  static ErrorLogService& log() { return ErrorLogService::instance(); }
  QString file() const { return dir_.path() + "/error_log.txt"; }
  QString backup() const { return dir_.path() + "/error_log.1.txt"; }
  // Reset, then folder, then init: running init after the files are written is what lets rotation
  // at init be checked.
  void reinit() {
    log().resetForTesting();
    log().setFolderForTesting(dir_.path());
    runTask(log().init());
  }

  QTemporaryDir dir_;
};

TEST_F(ErrorLogServiceTest, EntryFormat) {
  // 2024-03-05 10:20:30.123 local time, with and without microseconds.
  const qint64 ms = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 123)).toMSecsSinceEpoch();
  // An entry is a bracketed local timestamp, the zone tag, the message, any stack lines and a ---
  // line. The fraction has three digits, or six when there are microseconds beyond whole
  // milliseconds; for example, 45 extra microseconds give .123045.
  struct Case {
    const char* name;
    qint64 micros;
    std::optional<QString> stack;
    const char* expected;
  } cases[] = {
      {"no stack trace: three lines", ms * 1000, std::nullopt, "[2024-03-05T10:20:30.123] Zone\nboom\n---\n"},
      {"stack trace and microseconds", ms * 1000 + 45, QString("#0 main\n#1 start"),
       "[2024-03-05T10:20:30.123045] Zone\nboom\n#0 main\n#1 start\n---\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorLogService::formatEntry("boom", c.stack, "Zone", c.micros), QString(c.expected));
  }
}

TEST_F(ErrorLogServiceTest, EntriesAreOnDiskInCallOrderWhenLogErrorReturns) {
  runTask(log().init());
  EXPECT_EQ(log().currentFilePath(), file());
  EXPECT_TRUE(QFile::exists(file()));

  log().logError("first failure", std::nullopt, "ToolkitError");
  // Read without running the event loop: nothing is left pending.
  EXPECT_TRUE(readAll(file()).endsWith("first failure\n---\n"));
  // A second entry, with a non-ASCII message and a stack, checks UTF-8 text and the order after
  // the first entry.
  log().logError("zweite Störung", QString("#0 frame"), "PlatformError");

  const QString text = QString::fromUtf8(readAll(file()));
  // Each timestamp may carry three or six fractional digits, since the clock's microseconds vary
  // from run to run.
  static const QRegularExpression shape(
      R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?\] ToolkitError\nfirst failure\n---\n)"
      R"(\[[^\]]+\] PlatformError\nzweite Störung\n#0 frame\n---\n$)");
  EXPECT_TRUE(shape.match(text).hasMatch()) << text.toStdString();
}

TEST_F(ErrorLogServiceTest, InitKeepsAnExistingLogAndRunsOnce) {
  // The earlier entry must survive init untouched, with new entries appended after it.
  writeBytes(file(), "[old] Zone\nearlier\n---\n");
  runTask(log().init());
  // A second call finds the work done, even when the folder changed since.
  log().setFolderForTesting(QString());
  runTask(log().init());
  log().logError("later", std::nullopt, "Zone");
  const QByteArray text = readAll(file());
  EXPECT_TRUE(text.startsWith("[old] Zone\nearlier\n---\n["));
  EXPECT_TRUE(text.endsWith("later\n---\n"));
}

TEST_F(ErrorLogServiceTest, InitCreatesMissingFolders) {
  log().setFolderForTesting(dir_.path() + "/a/b");
  runTask(log().init());
  log().logError("x", std::nullopt, "Zone");
  EXPECT_TRUE(readAll(dir_.path() + "/a/b/error_log.txt").endsWith("x\n---\n"));
}

// Cases around kRotateBytes. A file at or above the limit moves to the backup at init, replacing
// any older backup. One below the limit moves when an append reaches the limit, leaving an empty
// current file.
TEST_F(ErrorLogServiceTest, RotationAtInitAndAfterAppend) {
  struct Case {
    const char* name;
    qint64 startBytes;
    bool olderBackup;
    bool rotatedAtInit;
    bool rotatedAfterAppend;
  } cases[] = {
      {"below the limit stays", ErrorLogService::kRotateBytes - 200, false, false, false},
      {"exactly the limit rotates at init", ErrorLogService::kRotateBytes, true, true, false},
      {"above the limit replaces the older backup", ErrorLogService::kRotateBytes + 10, true, true, false},
      {"an append that reaches the limit rotates", ErrorLogService::kRotateBytes - 10, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a backup unless it writes one itself.
    QFile::remove(backup());
    const QByteArray start(c.startBytes, 'a');
    writeBytes(file(), start);
    if (c.olderBackup) writeBytes(backup(), "older backup");
    reinit();

    if (c.rotatedAtInit) {
      EXPECT_EQ(readAll(backup()), start);
      EXPECT_EQ(QFileInfo(file()).size(), 0);
    } else {
      EXPECT_EQ(QFileInfo(file()).size(), c.startBytes);
    }

    log().logError("after", std::nullopt, "Zone");
    if (c.rotatedAfterAppend) {
      const QByteArray rotated = readAll(backup());
      EXPECT_TRUE(rotated.startsWith(start));
      EXPECT_TRUE(rotated.endsWith("after\n---\n"));
      EXPECT_EQ(QFileInfo(file()).size(), 0);
    } else {
      EXPECT_TRUE(readAll(file()).endsWith("after\n---\n"));
    }
    // In every case only one backup generation exists.
    EXPECT_FALSE(QFile::exists(dir_.path() + "/error_log.2.txt"));
  }
}

TEST_F(ErrorLogServiceTest, WithoutDocumentsFolderLoggingIsOff) {
  log().setFolderForTesting(QString());
  runTask(log().init());
  EXPECT_EQ(log().currentFilePath(), QString());
  EXPECT_NO_THROW(log().logError("lost", std::nullopt, "Zone"));
  // With an empty folder setting, nothing is created in the temporary folder.
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(ErrorLogServiceTest, LoggingBeforeInitIsDropped) {
  log().logError("too early", std::nullopt, "Zone");
  runTask(log().init());
  // The early entry is not queued: the file exists after init but stays empty.
  EXPECT_EQ(QFileInfo(file()).size(), 0);
}

TEST(ErrorLogServiceDefaultFolderTest, UsesTheDocumentsFolder) {
  ErrorLogService::instance().resetForTesting();
  runTask(ErrorLogService::instance().init());
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_FALSE(documents.isEmpty());
  // With no folder set by the test, init places the log in the writable Documents location.
  EXPECT_EQ(ErrorLogService::instance().currentFilePath(), documents + "/error_log.txt");
  // The test environment keeps this away from the developer's own folder.
  EXPECT_TRUE(documents.startsWith(qEnvironmentVariable("HOME")));
  ErrorLogService::instance().resetForTesting();
}

}  // namespace
