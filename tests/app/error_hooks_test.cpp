/*
 * Checks that errors reach the error log: exceptions from event handlers, failures of detached
 * tasks, Qt critical messages, and an uncaught exception on another thread. Each fixture test
 * points the log service at a fresh temporary folder, initialises it, and reads the current log
 * file back as text. The death test does the same setup inside its child process and reads the
 * file from the parent afterwards.
 */
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <stdexcept>

#include "app/error_hooks.h"
#include "base/error_log_service.h"
#include "base/guarded_zone.h"
#include "support/run_task.h"

using kaveron::test::runTask;

namespace {

// Throws on every mouse press, so an exception escapes a Qt event handler.
class ThrowingWidget : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("tombol rusak"); }
};

// Throws only after a timer delay, so the failure leaves a task already running detached, not the
// call that starts it.
QCoro::Task<> failLater() {
  co_await QCoro::sleepFor(std::chrono::milliseconds(5));
  throw std::runtime_error("tugas latar gagal");
}

class ErrorHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // Reset before pointing at the new folder so no file or state from an earlier test is carried
    // over.
    ErrorLogService::instance().resetForTesting();
    ErrorLogService::instance().setFolderForTesting(folder.path());
    runTask(ErrorLogService::instance().init());
    ASSERT_FALSE(ErrorLogService::instance().currentFilePath().isEmpty());
  }
  void TearDown() override { ErrorLogService::instance().resetForTesting(); }
  QString log() const {
    QFile file(ErrorLogService::instance().currentFilePath());
    // An unopenable file reads as empty text, so the expectations fail instead of the helper.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir folder;
};

}  // namespace

TEST_F(ErrorHooksTest, AnExceptionInAnEventHandlerIsLoggedAsAToolkitErrorAndTheProgramGoesOn) {
  ThrowingWidget widget;
  widget.resize(50, 50);
  widget.show();
  QTest::mouseClick(&widget, Qt::LeftButton);
  // Two clicks must give two entries: the first exception must not stop later events from being
  // handled.
  QTest::mouseClick(&widget, Qt::LeftButton);
  const QString text = log();
  EXPECT_EQ(text.count("] ToolkitError\ntombol rusak\n"), 2) << text.toStdString();
  EXPECT_TRUE(widget.isVisible());
}

TEST_F(ErrorHooksTest, AnExceptionOfADetachedTaskIsLoggedUnderItsTag) {
  startDetached(failLater(), QStringLiteral("Zone"));
  startDetached(failLater(), QStringLiteral("Splash"));
  // Waits up to 3 s, because both tasks fail later on the event loop, after their sleep.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log().count("tugas latar gagal") >= 2; }, 3000));
  const QString text = log();
  EXPECT_TRUE(text.contains("] Zone\ntugas latar gagal\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("] Splash\ntugas latar gagal\n")) << text.toStdString();
}

TEST_F(ErrorHooksTest, QtCriticalMessagesAreLoggedAsToolkitErrors) {
  ErrorHooks::installToolkitHook();
  qCritical("layout gagal");
  // Only critical messages are expected in the log; this warning must not appear.
  qWarning("only a warning");
  const QString text = log();
  EXPECT_TRUE(text.contains("ToolkitError\nlayout gagal")) << text.toStdString();
  EXPECT_FALSE(text.contains("only a warning"));
}

TEST(ErrorHooksDeathTest, AnUncaughtExceptionWritesItsEntryBeforeTheProcessEnds) {
  QTemporaryDir folder;
  const QString path = folder.path();
  // The block runs in a child process, so the setup is repeated there to give the child its own
  // log and hook. The pattern is matched against the child's standard error output.
  EXPECT_DEATH(
      {
        ErrorLogService::instance().resetForTesting();
        ErrorLogService::instance().setFolderForTesting(path);
        runTask(ErrorLogService::instance().init());
        ErrorHooks::installUncaughtHook();
        std::thread([] { throw std::runtime_error("tak tertangkap"); }).join();
      },
      "\\[Uncaught\\] tak tertangkap");
  // The parent reads the file the child left in the shared folder before it ended.
  QFile file(path + "/error_log.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file entry is tagged PlatformError, while the text on standard error carries [Uncaught].
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("] PlatformError\ntak tertangkap\n"));
}
