/*
 * Tests the serial printer service at three depths. Port labels and the saved port and baud
 * preferences are checked directly, and library loading is checked by pointing LIBSERIALPORT_PATH
 * at a missing file, a file or a folder. FakeLibraryTest loads a recording library through that
 * variable instead. That library logs each call to the file named by FAKE_SP_LOG and the written
 * bytes to FAKE_SP_DATA, and takes fault switches from further variables, so tests compare exact
 * call sequences, output and timing. The last pair runs the real library over a pseudo-terminal.
 * The outer test re-runs this binary in a private mount namespace, where the disabled inner test
 * prints a golden receipt and reads it back from the far end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "services/api/api_service.h"
#include "services/session/preferences.h"
#include "services/printing/printer_service.h"
#include "services/printing/receipt_settings_service.h"
#include "services/printing/serial_printer_service.h"
#include "support/receipt_fixtures.h"
#include "support/run_task.h"
#include "test_paths.h"

using kaveron::test::runTask;

namespace {

// A missing or empty description gives the bare port name; otherwise the name, an em dash and the
// description.
TEST(SerialPortOptionTest, Label) {
  struct Case {
    std::optional<QString> description;
    QString expected;
  } cases[] = {
      {std::nullopt, "COM3"},
      {QString(""), "COM3"},
      {QString("USB Serial"), QString::fromUtf8("COM3 \u2014 USB Serial")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    EXPECT_EQ((SerialPortOption{"COM3", c.description}.label()), c.expected);
  }
}

// With nothing saved the baud rate is 9600, and a saved empty port name reads as none.
// clearSavedPrinter removes both keys rather than blanking them.
TEST(SerialPrinterServiceTest, SavedPortAndBaudRate) {
  Preferences::clearForTesting();
  auto& serial = SerialPrinterService::instance();
  EXPECT_FALSE(serial.getSavedPortName());
  EXPECT_EQ(serial.getSavedBaudRate(), 9600);
  Preferences::setString("printer_serial_port", "");
  EXPECT_FALSE(serial.getSavedPortName()) << "an empty name counts as none";
  serial.savePrinter("COM4", 115200);
  EXPECT_EQ(serial.getSavedPortName(), "COM4");
  EXPECT_EQ(serial.getSavedBaudRate(), 115200);
  serial.clearSavedPrinter();
  EXPECT_FALSE(Preferences::contains("printer_serial_port"));
  EXPECT_FALSE(Preferences::contains("printer_serial_baud"));
}

// A write with no open port throws SerialPortError carrying this message. A disconnect with
// nothing held still returns true.
TEST(SerialPrinterServiceTest, WriteWithoutAPortIsAStateError) {
  auto& serial = SerialPrinterService::instance();
  try {
    runTask(serial.writeBytes("x"));
    FAIL() << "no error";
  } catch (const SerialPortError& e) {
    EXPECT_STREQ(e.what(), "Printer serial belum terhubung");
  }
  EXPECT_FALSE(serial.isConnected());
  EXPECT_TRUE(runTask(serial.disconnect())) << "nothing held";
}

// When the library cannot load, every call degrades without crashing: no ports are listed,
// connects return false, writes throw and flush just returns. PrinterService::connectSerial
// reports false as well.
TEST(SerialPrinterServiceTest, LibraryPathNamingAMissingFile) {
  QTemporaryDir dir;
  qputenv("LIBSERIALPORT_PATH", (dir.path() + "/missing/libserialport.so.0").toUtf8());
  auto& serial = SerialPrinterService::instance();
  // The variable is read when the service resets, so each change is followed by resetForTesting.
  serial.resetForTesting();
  EXPECT_FALSE(serial.libraryLoaded());
  EXPECT_TRUE(serial.listPorts().isEmpty());
  EXPECT_FALSE(runTask(serial.connect("/dev/ttyS0", 9600)));
  EXPECT_FALSE(serial.isConnected());
  EXPECT_THROW(runTask(serial.writeBytes("x")), SerialPortError);
  runTask(serial.flush());
  EXPECT_FALSE(runTask(PrinterService::instance().connectSerial("/dev/ttyS0", std::nullopt)));
  qunsetenv("LIBSERIALPORT_PATH");
  serial.resetForTesting();
}

// Where the system's own copy of the library lives, as the loader found it.
QString systemLibraryFile() {
  QLibrary lib;
  lib.setFileNameAndVersion("serialport", 0);
  if (!lib.load()) return {};
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(lib.resolve("sp_list_ports")), &info) || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

TEST(SerialPrinterServiceTest, LibraryPathAsFileOrFolder) {
  auto& serial = SerialPrinterService::instance();
  qunsetenv("LIBSERIALPORT_PATH");
  serial.resetForTesting();
  const QString system = systemLibraryFile();
  // Skipped where the system has no loadable copy, since there is nothing to link to.
  if (!serial.libraryLoaded() || system.isEmpty()) GTEST_SKIP() << "libserialport is not installed here";

  QTemporaryDir dir;
  // The link is named as the library file so the folder case can find it inside the directory.
  ASSERT_TRUE(QFile::link(system, dir.filePath("libserialport.so.0")));
  struct Case {
    const char* name;
    QString value;
  } cases[] = {
      {"a file", dir.filePath("libserialport.so.0")},
      {"a folder holding the library", dir.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qputenv("LIBSERIALPORT_PATH", c.value.toUtf8());
    serial.resetForTesting();
    EXPECT_TRUE(serial.libraryLoaded());
    // The loaded path lying under the temporary directory shows the override was used instead of
    // the system copy.
    EXPECT_TRUE(serial.libraryFile().startsWith(dir.path())) << serial.libraryFile().toStdString();
  }
  qunsetenv("LIBSERIALPORT_PATH");
  serial.resetForTesting();
}

// ---- faults through a recording stand-in library ---------------------------------

class FakeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::clearForTesting();
    logPath = dir.filePath("calls.log");
    dataPath = dir.filePath("data.bin");
    // The variables are set before the reset so the reload picks up the recording library. The
    // ASSERT stops the test if it did not load.
    qputenv("LIBSERIALPORT_PATH", QByteArray(KAVERON_FAKE_SERIALPORT));
    qputenv("FAKE_SP_LOG", logPath.toUtf8());
    qputenv("FAKE_SP_DATA", dataPath.toUtf8());
    serial().resetForTesting();
    ASSERT_TRUE(serial().libraryLoaded());
  }
  void TearDown() override {
    // Clears every control variable, including any fault switch a test left on, then resets so the
    // next test loads afresh.
    for (const char* name : {"LIBSERIALPORT_PATH", "FAKE_SP_LOG", "FAKE_SP_DATA", "FAKE_SP_SHORT_WRITE",
                             "FAKE_SP_WRITE_FAIL", "FAKE_SP_DRAIN_FAIL", "FAKE_SP_DRAIN_MS"})
      qunsetenv(name);
    serial().resetForTesting();
  }
  static SerialPrinterService& serial() { return SerialPrinterService::instance(); }
  QStringList calls() const {
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // One logged call per line. A missing log gives an empty list.
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QByteArray data() const {
    QFile f(dataPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QByteArray pattern(qsizetype n) {
    QByteArray b;
    // Repeats a to z, so a dropped, doubled or reordered piece changes the data.
    for (qsizetype i = 0; i < n; ++i) b.append(char('a' + i % 26));
    return b;
  }

  QTemporaryDir dir;
  QString logPath, dataPath;
};

TEST_F(FakeLibraryTest, ListsAndConfiguresEightNOne) {
  const auto ports = serial().listPorts();
  ASSERT_EQ(ports.size(), 1);
  EXPECT_EQ(ports[0].label(), QString::fromUtf8("FAKE0 \u2014 Fake printer"));
  ASSERT_TRUE(runTask(serial().connect("FAKE0")));
  EXPECT_TRUE(serial().isConnected());
  ASSERT_TRUE(runTask(serial().connect("FAKE0", 19200)));
  ASSERT_TRUE(runTask(serial().disconnect()));
  EXPECT_FALSE(serial().isConnected());
  // The log expects "config 9600 8 0 1" when no baud is given. Connecting again while open first
  // closes the held port.
  EXPECT_EQ(calls(), (QStringList{"open FAKE0 mode 3", "config 9600 8 0 1", "close FAKE0", "open FAKE0 mode 3",
                                  "config 19200 8 0 1", "close FAKE0"}))
      << "9600 when none is saved; the open port is closed before the next opens";
  // A port name the library does not know makes connect return false.
  EXPECT_FALSE(runTask(serial().connect("NOPE", 9600)));
}

// Writes go out in pieces of at most 256 bytes with at least 20 ms between pieces. 600 bytes
// become 256, 256 and 88 with two pauses, so at least 40 ms. 256 bytes make one piece and no
// pause. Each log line shows the bytes asked for, then the bytes taken.
TEST_F(FakeLibraryTest, PiecesOf256With20msBetween) {
  ASSERT_TRUE(runTask(serial().connect("FAKE0", 9600)));
  struct Case {
    qsizetype bytes;
    QStringList writes;
    int pauses;
  } cases[] = {
      {600, {"write 256 256", "write 256 256", "write 88 88"}, 2},
      {256, {"write 256 256"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Both files are removed per case so they hold only this write.
    QFile::remove(logPath);
    QFile::remove(dataPath);
    QElapsedTimer timer;
    timer.start();
    runTask(serial().writeBytes(pattern(c.bytes)));
    const qint64 ms = timer.elapsed();
    EXPECT_EQ(calls(), c.writes);
    EXPECT_EQ(data(), pattern(c.bytes));
    EXPECT_GE(ms, 20 * c.pauses);
  }
}

TEST_F(FakeLibraryTest, ShortWritesAreCompleted) {
  ASSERT_TRUE(runTask(serial().connect("FAKE0", 9600)));
  QFile::remove(logPath);
  // Each write now takes at most 100 bytes. For 300 bytes, the 256-byte piece goes as 100, then
  // 100 of the remaining 156, then the last 56. The second piece of 44 goes whole, so a piece is
  // finished before the next begins.
  qputenv("FAKE_SP_SHORT_WRITE", "100");
  runTask(serial().writeBytes(pattern(300)));
  EXPECT_EQ(data(), pattern(300)) << "a receipt is never cut off";
  EXPECT_EQ(calls(), (QStringList{"write 256 100", "write 156 100", "write 56 56", "write 44 44"}));
}

// At 9600 baud a receipt takes most of a second to leave the wire; the drain
// waits on a worker, bounded by its time-out, while the window keeps
// painting. A disconnect waits for a drain still running before closing.
TEST_F(FakeLibraryTest, SlowDrainLeavesTheEventLoopTurning) {
  ASSERT_TRUE(runTask(serial().connect("FAKE0", 9600)));
  runTask(serial().writeBytes(pattern(300)));
  int ticks = 0;
  // Counts event-loop turns every 10 ms. At least 20 during a 600 ms drain shows flush does not
  // block the loop.
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  ticker.start();

  qputenv("FAKE_SP_DRAIN_MS", "600");
  QElapsedTimer timer;
  timer.start();
  runTask(serial().flush());
  EXPECT_GE(timer.elapsed(), 550) << "the drain was awaited";
  EXPECT_GE(ticks, 20) << "the event loop kept turning while the wire drained";
  EXPECT_EQ(calls().last(), "drain");

  // With a 100 ms time-out and a 1500 ms drain, flush returns within a second. The following
  // disconnect still waits for that drain before closing.
  serial().setDrainTimeoutForTesting(std::chrono::milliseconds(100));
  qputenv("FAKE_SP_DRAIN_MS", "1500");
  timer.restart();
  runTask(serial().flush());
  EXPECT_LT(timer.elapsed(), 1000) << "bounded by the time-out";
  EXPECT_TRUE(runTask(serial().disconnect()));
  EXPECT_GE(timer.elapsed(), 1400) << "the port closes only once the drain let go of it";
  EXPECT_EQ(calls().last(), "close FAKE0");
}

// A disconnect waiting for the wire to drain still owns the port: nothing is
// written to it any more, and a connect meanwhile opens the next port only
// once this one is closed.
TEST_F(FakeLibraryTest, APortIsClosedBeforeItIsForgotten) {
  ASSERT_TRUE(runTask(serial().connect("FAKE0", 9600)));
  runTask(serial().writeBytes(pattern(300)));
  qputenv("FAKE_SP_DRAIN_MS", "300");
  // Both tasks are created without being awaited. The next lines show the disconnect has already
  // marked the port gone and refuses writes.
  QCoro::Task<> draining = serial().flush();
  QCoro::Task<bool> leaving = serial().disconnect();
  EXPECT_FALSE(serial().isConnected());
  EXPECT_THROW(runTask(serial().writeBytes(pattern(10))), SerialPortError);

  QFile::remove(logPath);
  ASSERT_TRUE(runTask(serial().connect("FAKE0", 19200)));
  // The new connect waits: the drain and close of the old port come before the next open.
  EXPECT_EQ(calls(), (QStringList{"drain", "close FAKE0", "open FAKE0 mode 3", "config 19200 8 0 1"}));
  EXPECT_TRUE(runTask(std::move(leaving)));
  runTask(std::move(draining));
  // The delayed disconnect completes with true but leaves the new port open, and the old port is
  // closed only once.
  EXPECT_TRUE(serial().isConnected()) << "the first disconnect leaves the next port alone";
  EXPECT_EQ(calls().count("close FAKE0"), 1);
}

TEST_F(FakeLibraryTest, PrintOutcomes) {
  // Default settings are placed in the cache for the receipt to use.
  ReceiptSettingsService::instance().cacheSettings(ReceiptSettings{});
  auto& printer = PrinterService::instance();
  printer.saveSerialPrinter("FAKE0", 9600, "Printer Serial");
  ASSERT_TRUE(runTask(printer.autoConnectSavedPrinter()));

  struct Case {
    const char* name;
    const char* env;
    bool printed;
    const char* lastCall;
  } cases[] = {
      {"written and drained", nullptr, true, "drain"},
      {"failing drain is only logged", "FAKE_SP_DRAIN_FAIL", true, "drain failed"},
      {"failing write fails the print", "FAKE_SP_WRITE_FAIL", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.env) qputenv(c.env, "1");
    QFile::remove(logPath);
    // A failed drain still counts as printed and only shows in the log, while a failed write makes
    // the print return false. A null lastCall skips the log check.
    EXPECT_EQ(runTask(printer.printTestReceipt()), c.printed);
    if (c.lastCall) {
      ASSERT_FALSE(calls().isEmpty());
      EXPECT_EQ(calls().last(), c.lastCall);
    }
    if (c.env) qunsetenv(c.env);
  }
  // Resets the printer service so its saved serial connection does not reach later tests.
  printer.resetForTesting();
}

// ---- the real library over a pseudo-terminal -------------------------------------
//
// libserialport lists only ports that have an entry under /sys/class/tty and
// opens them with modem-control calls that a pty refuses. The outer test
// builds both in a private mount namespace (a tmpfs over /sys/class/tty with
// one entry, /dev/ttyPOS0 pointing at one end of a socat pty pair) and runs
// the inner test there with a shim preloaded that answers those calls. The
// product code is untouched.

constexpr const char* kInnerFilter = "SerialPtyInner.DISABLED_WritesArriveIntactInPieces";

TEST(SerialPtyTest, RealLibraryOverAPseudoTerminal) {
  // Needs root, unshare and socat. A trial unshare -m with a 10 s limit checks the namespace is
  // allowed before the real run.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
  const QString unshare = QStandardPaths::findExecutable("unshare");
  const QString socat = QStandardPaths::findExecutable("socat");
  if (unshare.isEmpty()) GTEST_SKIP() << "unshare is not available";
  if (socat.isEmpty()) GTEST_SKIP() << "socat is not installed";
  QProcess probe;
  probe.start(unshare, {"-m", "--propagation", "private", "true"});
  if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
    GTEST_SKIP() << "unshare -m is refused here: " << probe.readAllStandardError().toStdString();

  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString writeLog = work.filePath("writes.log");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LD_PRELOAD", QStringLiteral(KAVERON_MODEM_SHIM));
  env.insert("KAVERON_SHIM_WRITE_LOG", writeLog);
  // A preloaded library ahead of the sanitizer runtime is intended here.
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS", "detect_leaks=0") + ":verify_asan_link_order=0");
  // Removed so the inner run loads the system library, not an override.
  env.remove("LIBSERIALPORT_PATH");

  QProcess inner;
  inner.setProcessEnvironment(env);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  // The script gets the work directory, this binary's path and the gtest flags that select the
  // inner test.
  inner.start(unshare, {"-m", "--propagation", "private", "bash", QStringLiteral(KAVERON_SERIAL_PTY_SCRIPT),
                        work.path(), QCoreApplication::applicationFilePath(), "--gtest_also_run_disabled_tests",
                        QString("--gtest_filter=") + kInnerFilter});
  ASSERT_TRUE(inner.waitForFinished(60000));
  const QString output = QString::fromUtf8(inner.readAll());
  EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
  // Exit code 0 alone would also pass a skipped inner test. Requiring one passed test rules that
  // out.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

  // What libserialport handed to the operating system, piece by piece.
  QFile log(writeLog);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  QList<int> asked;
  // Each shim log line holds the bytes asked for and the bytes the system took. A pty must take
  // the whole piece.
  for (const QByteArray& line : log.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 2) {
      asked << parts[0].toInt();
      EXPECT_EQ(parts[0], parts[1]) << "a pty takes a whole piece";
    }
  }
  const QByteArray golden = kaveron::test::readGolden("sale_58mm_addons_customer_points");
  QList<int> expected;
  // Splits the golden receipt into 256-byte pieces with a shorter last one. A 600-byte receipt
  // would give 256, 256 and 88.
  for (qsizetype left = golden.size(); left > 0; left -= 256) expected << int(std::min<qsizetype>(left, 256));
  expected << 256;  // the second write of the inner test: exactly one piece
  EXPECT_EQ(asked, expected);
}

// Reads the far end of the pty until `expected` bytes came or time ran out.
struct FarEnd {
  QByteArray bytes;
};

// Opens the far end without blocking and without making it the controlling terminal. It polls in
// 50 ms steps until enough bytes arrive or 10 seconds pass, and returns whatever came.
FarEnd readFarEnd(const QString& path, qsizetype expected, std::promise<void>& opened) {
  FarEnd result;
  const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  // Signalled before the open result is checked, so the waiting test cannot hang when the open
  // fails.
  opened.set_value();
  if (fd < 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (result.bytes.size() < expected && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // The short poll time-out lets the loop recheck the deadline even when no data arrives.
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      result.bytes.append(buffer, n);
    }
  }
  ::close(fd);
  return result;
}

TEST(SerialPtyInner, DISABLED_WritesArriveIntactInPieces) {
  // Both paths are set by the namespace script. Anywhere else the test skips.
  const QString port = qEnvironmentVariable("KAVERON_PTY_PORT");
  const QString far = qEnvironmentVariable("KAVERON_PTY_FAR");
  if (port.isEmpty() || far.isEmpty()) GTEST_SKIP() << "runs only inside the pty namespace of the outer test";

  ApiService::instance().resetForTesting();
  Preferences::clearForTesting();
  ReceiptSettings settings;
  settings.storeName = "Kopi Senja";
  settings.storeAddress = "Jl. Merdeka No. 1, Jakarta";
  settings.storePhone = "08123456789";
  ReceiptSettingsService::instance().cacheSettings(settings);
  auto& printer = PrinterService::instance();
  // A fixed clock makes the printed time match the golden bytes.
  printer.setClockForTesting(kaveron::test::goldenPrintTime);

  const QList<SerialPortOption> ports = printer.listSerialPorts();
  ASSERT_EQ(ports.size(), 1);
  EXPECT_EQ(ports[0].portName, port);

  // No baud rate given and none saved: 9600.
  printer.saveSerialPrinter(port, 9600, "Printer Serial");
  // Removing the saved baud makes the connect fall back to its 9600 default.
  Preferences::remove("printer_serial_baud");
  ASSERT_TRUE(runTask(printer.autoConnectSavedPrinter()));
  EXPECT_TRUE(printer.isSerialConnected());

  const QByteArray golden = kaveron::test::readGolden("sale_58mm_addons_customer_points");
  ASSERT_FALSE(golden.isEmpty());
  std::promise<void> opened;
  FarEnd received;
  std::thread reader([&] { received = readFarEnd(far, golden.size(), opened); });
  // The reader has the far end open before printing starts, so no early bytes are lost.
  opened.get_future().wait();

  const bool printed = runTask(printer.printSaleReceipt(kaveron::test::goldenSale58()));
  reader.join();
  EXPECT_TRUE(printed);
  EXPECT_EQ(received.bytes, golden);

  // Exactly 256 bytes: one piece and no pause.
  std::promise<void> opened2;
  FarEnd second;
  std::thread reader2([&] { second = readFarEnd(far, 256, opened2); });
  opened2.get_future().wait();
  // Exactly one 256-byte piece; the outer test expects it as the last entry in the write log.
  runTask(SerialPrinterService::instance().writeBytes(QByteArray(256, 'k')));
  runTask(SerialPrinterService::instance().flush());
  reader2.join();
  EXPECT_EQ(second.bytes, QByteArray(256, 'k'));

  EXPECT_TRUE(runTask(printer.disconnectSerial()));
  EXPECT_FALSE(printer.isSerialConnected());
}

}  // namespace
