/*
 * Tests the printer service singleton. It covers saved printer records and paper size in
 * preferences, network connects with retries, overlap sharing and replacement against a loopback
 * fake printer, a dropped link, and a missing serial port. Each test starts from cleared
 * preferences and a reset service with a 50 ms retry pause and a fixed clock. A message handler
 * collects the service's diagnostic lines, and many checks count those lines to see how many
 * attempts or failures happened, not only what the calls returned.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

#include "services/api/api_service.h"
#include "services/session/preferences.h"
#include "services/printing/printer_service.h"
#include "services/printing/receipt_settings_service.h"
#include "support/log_categories_on.h"
#include "support/loopback_server.h"
#include "support/receipt_fixtures.h"
#include "support/run_task.h"

using kaveron::test::runTask;

namespace {

// Diagnostic lines of the printer, for the cases whose only outward sign is
// what the service says.
QStringList& captured() {
  // A function-local static, so the plain-function handler can reach it. It lives for the whole
  // program and is cleared in SetUp.
  static QStringList lines;
  return lines;
}
void capture(QtMsgType, const QMessageLogContext&, const QString& text) { captured() << text; }

// A printer on a loopback port: keeps every connection and what came in.
class FakeNetworkPrinter {
 public:
  // Each accepted socket gets its own slot in received_ by arrival order, and each disconnect it
  // sees adds one to closedByPeer_.
  FakeNetworkPrinter() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connections_.push_back(s);
        received_.emplace_back();
        // The handler captures an index rather than a reference, because received_ may reallocate
        // as connections arrive.
        const std::size_t index = received_.size() - 1;
        QObject::connect(s, &QTcpSocket::readyRead, [this, s, index] { received_[index].append(s->readAll()); });
        QObject::connect(s, &QTcpSocket::disconnected, [this] { ++closedByPeer_; });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  std::size_t connections() const { return connections_.size(); }
  // An index past the known connections returns an empty array, so polling can start before the
  // connection is accepted.
  QByteArray received(std::size_t i) const { return i < received_.size() ? received_[i] : QByteArray(); }
  int closedByPeer() const { return closedByPeer_; }
  // Closing from the printer's side is how a lost link is produced.
  void closeConnection(std::size_t i) { connections_.at(i)->close(); }
  bool waitFor(std::size_t connection, qsizetype bytes) {
    // Polls for up to 5000 ms until that connection holds at least the given number of bytes.
    return QTest::qWaitFor([&] { return received(connection).size() >= bytes; }, 5000);
  }

 private:
  // QPointer becomes null if a socket is deleted, so entries never dangle.
  std::vector<QPointer<QTcpSocket>> connections_;
  std::vector<QByteArray> received_;
  int closedByPeer_ = 0;
  // Last, so its sockets (and their handlers) go before the state they touch.
  QTcpServer server_;
};

class PrinterServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApiService::instance().resetForTesting();
    Preferences::clearForTesting();
    service().resetForTesting();
    service().setRetryPauseForTesting(std::chrono::milliseconds(50));
    service().setClockForTesting(kaveron::test::goldenPrintTime);
    ReceiptSettings s;
    s.storeName = "Kopi Senja";
    s.storeAddress = "Jl. Merdeka No. 1, Jakarta";
    s.storePhone = "08123456789";
    // Settings are cached directly, because no API server runs in these tests.
    ReceiptSettingsService::instance().cacheSettings(s);
    captured().clear();
    // The previous handler is kept and restored in TearDown, so output outside the fixture is
    // unaffected.
    previous_ = qInstallMessageHandler(capture);
  }
  void TearDown() override {
    qInstallMessageHandler(previous_);
    service().resetForTesting();
  }
  static PrinterService& service() { return PrinterService::instance(); }
  static qsizetype linesWith(const QString& part) { return captured().filter(part).size(); }

  QtMessageHandler previous_ = nullptr;
  // Turns on the printing category for the fixture's lifetime, so the counted lines are emitted.
  const kaveron::test::LogCategoriesOn logging_{"kaveron.printing"};
};

TEST_F(PrinterServiceTest, FreshInstallationPrintsNothing) {
  // With nothing saved, the kind is None. Both print calls fail and the unsupported line appears
  // exactly twice across these calls, yet disconnect still returns true.
  EXPECT_EQ(service().getPrinterType(), PrinterKind::None);
  EXPECT_FALSE(service().getSavedPrinter().has_value());
  EXPECT_FALSE(runTask(service().autoConnectSavedPrinter()));
  EXPECT_FALSE(runTask(service().printSaleReceipt(kaveron::test::goldenSale58())));
  EXPECT_FALSE(runTask(service().printTestReceipt()));
  EXPECT_EQ(linesWith("BT not supported"), 2);
  EXPECT_FALSE(service().checkConnected());
  EXPECT_TRUE(runTask(service().disconnect())) << "nothing to disconnect for the Bluetooth kind";
  EXPECT_TRUE(service().scanDevices().isEmpty());
}

TEST_F(PrinterServiceTest, SavedPrinterRecords) {
  // A network record gets a default name and empty serial fields with baud 0. Saving a serial
  // printer replaces it and empties the network fields.
  service().saveNetworkPrinter("192.168.1.50", "9100");
  const auto network = service().getSavedPrinter();
  ASSERT_TRUE(network);
  EXPECT_EQ(*network, (SavedPrinter{.kind = PrinterKind::Network,
                                    .name = "Network Printer",
                                    .ip = "192.168.1.50",
                                    .port = "9100",
                                    .portName = {},
                                    .baud = 0}));

  service().saveSerialPrinter("COM3", 19200, "Kasir Depan");
  const auto serial = service().getSavedPrinter();
  ASSERT_TRUE(serial);
  EXPECT_EQ(
      *serial,
      (SavedPrinter{
          .kind = PrinterKind::Serial, .name = "Kasir Depan", .ip = {}, .port = {}, .portName = "COM3", .baud = 19200}));

  // 100 is not kept and 58 is stored instead. 80 is stored and also mirrored into the receipt key
  // as "80mm".
  service().setPaperSize(100);
  EXPECT_EQ(Preferences::getInt("printer_paper_size"), 58);
  service().setPaperSize(80);
  EXPECT_EQ(Preferences::getInt("printer_paper_size"), 80);
  EXPECT_EQ(Preferences::getString("receipt_paper_size"), "80mm") << "the receipt settings cache follows";

  // Clearing removes the five connection keys but keeps the paper size.
  service().clearSavedPrinter();
  EXPECT_EQ(service().getPrinterType(), PrinterKind::None);
  EXPECT_FALSE(service().getSavedPrinter());
  for (const char* key : {"printer_name", "printer_ip", "printer_port", "printer_serial_port", "printer_serial_baud"})
    EXPECT_FALSE(Preferences::contains(key)) << key;
  EXPECT_EQ(Preferences::getInt("printer_paper_size"), 80) << "the paper size stays";

  // The receipt settings' paper size wins over the printer's own key.
  Preferences::setString("receipt_paper_size", "76mm");
  // The getter returns 76 from the receipt key, even though the printer key still holds 80.
  EXPECT_EQ(runTask(service().getPaperSize()), 76);
}

TEST_F(PrinterServiceTest, LoopbackPrinterReceivesTheGoldenBytes) {
  FakeNetworkPrinter printer;
  service().saveNetworkPrinter("127.0.0.1", QString::number(printer.port()));
  ASSERT_TRUE(runTask(service().autoConnectSavedPrinter()));
  EXPECT_TRUE(service().isConnected());
  // A second auto-connect while connected reuses the link, so only one attempt line is logged.
  EXPECT_TRUE(runTask(service().autoConnectSavedPrinter())) << "already connected";
  EXPECT_EQ(linesWith("Network connect attempt"), 1);

  ASSERT_TRUE(runTask(service().printSaleReceipt(kaveron::test::goldenSale58())));
  const QByteArray golden = kaveron::test::readGolden("sale_58mm_addons_customer_points");
  ASSERT_FALSE(golden.isEmpty());
  // The full golden size must arrive on connection 0 before disconnecting.
  ASSERT_TRUE(printer.waitFor(0, golden.size()));
  // Nothing follows the receipt: once the printer has seen the connection
  // close, every byte sent has arrived.
  ASSERT_TRUE(runTask(service().disconnect()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return printer.closedByPeer() == 1; }, 5000));
  EXPECT_EQ(printer.received(0), golden);
}

// Both coroutines are created before either is awaited, so the second connect overlaps the first.
static QCoro::Task<std::pair<bool, bool>> connectTwice(quint16 port) {
  // Both start before either finishes, as a start-up auto-connect beside a
  // press of "Coba Lagi" does.
  QCoro::Task<bool> first = PrinterService::instance().connectNetwork("127.0.0.1", port);
  QCoro::Task<bool> second = PrinterService::instance().connectNetwork("127.0.0.1", port);
  const bool a = co_await std::move(first);
  const bool b = co_await std::move(second);
  co_return std::make_pair(a, b);
}

TEST_F(PrinterServiceTest, OverlappingConnectsMakeOneConnection) {
  FakeNetworkPrinter printer;
  const auto [a, b] = runTask(connectTwice(printer.port()));
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  ASSERT_TRUE(QTest::qWaitFor([&] { return printer.connections() >= 1; }, 5000));
  // Waits 300 ms for a second socket and expects none to appear.
  EXPECT_FALSE(QTest::qWaitFor([&] { return printer.connections() >= 2; }, 300))
      << "a second socket reached the printer";
  EXPECT_EQ(linesWith("Network connect attempt 1/3"), 1) << "the second caller shared the first connect";
  ASSERT_TRUE(service().socketForTesting());
  EXPECT_EQ(service().socketForTesting()->state(), QAbstractSocket::ConnectedState);

  // A later connect replaces the socket and closes the old one at the printer.
  ASSERT_TRUE(runTask(service().connectNetwork("127.0.0.1", printer.port())));
  // The replaced socket's close reaches the fake as one peer close, and the new socket arrives as
  // the second connection.
  ASSERT_TRUE(QTest::qWaitFor([&] { return printer.closedByPeer() == 1; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return printer.connections() == 2; }, 5000));
}

TEST_F(PrinterServiceTest, RefusedPortGivesThreeAttemptsThenFalse) {
  // Nothing listens on this port, so every attempt is refused.
  const int port = kaveron::test::closedLoopbackPort();
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(runTask(service().connectNetwork("127.0.0.1", port)));
  // A coarse timer may fire up to 5 % early and the clock counts whole
  // milliseconds, so two 50 ms pauses can read as 95; no pause at all reads
  // as a few milliseconds.
  EXPECT_GE(timer.elapsed(), 2 * 45) << "two pauses between three attempts";
  // Three attempts each log a numbered n/3 attempt line and an error line.
  EXPECT_EQ(linesWith("Network connect attempt"), 3);
  EXPECT_EQ(linesWith(QString("Network connect attempt 3/3 to 127.0.0.1:%1").arg(port)), 1);
  EXPECT_EQ(linesWith("Network connect error: "), 3);
  // The kind is set to Network with no connection, so the print fails and logs the not-connected
  // line once.
  service().setPrinterType(PrinterKind::Network);
  EXPECT_FALSE(service().isConnected());
  EXPECT_FALSE(runTask(service().printTestReceipt()));
  EXPECT_EQ(linesWith("Network not connected"), 1);
}

TEST_F(PrinterServiceTest, PortThatIsNoNumberFallsBackTo9100) {
  // "abc" falls back to 9100. The 1 ms pause keeps refused retries short, and GE tolerates
  // whatever happens on that port.
  service().saveNetworkPrinter("127.0.0.1", "abc");
  service().setRetryPauseForTesting(std::chrono::milliseconds(1));
  runTask(service().autoConnectSavedPrinter());
  EXPECT_GE(linesWith("Network connect attempt 1/3 to 127.0.0.1:9100"), 1);
}

TEST_F(PrinterServiceTest, DroppedLinkFailsTheNextPrintAndTheRetryReconnects) {
  FakeNetworkPrinter printer;
  service().saveNetworkPrinter("127.0.0.1", QString::number(printer.port()));
  ASSERT_TRUE(runTask(service().autoConnectSavedPrinter()));
  ASSERT_TRUE(runTask(service().printTestReceipt()));
  // The test receipt ends with four newlines, so seeing them means the whole receipt arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return printer.received(0).endsWith("\n\n\n\n"); }, 5000));

  printer.closeConnection(0);
  // Waits until the service's socket is gone or no longer connected, so the next print meets the
  // drop instead of racing it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !service().socketForTesting() || service().socketForTesting()->state() != QAbstractSocket::ConnectedState;
      },
      5000));
  // The print fails and the service stops reporting connected.
  EXPECT_FALSE(runTask(service().printSaleReceipt(kaveron::test::goldenSale58())));
  EXPECT_FALSE(service().isConnected()) << "a dropped link does not count as connected";

  // What "Coba Lagi" does: connect the saved printer, then print.
  ASSERT_TRUE(runTask(service().autoConnectSavedPrinter()));
  // Reconnecting opens connection index 1, which then receives exactly the golden bytes.
  EXPECT_EQ(printer.connections(), 2u);
  ASSERT_TRUE(runTask(service().printSaleReceipt(kaveron::test::goldenSale58())));
  const QByteArray golden = kaveron::test::readGolden("sale_58mm_addons_customer_points");
  ASSERT_TRUE(printer.waitFor(1, golden.size()));
  EXPECT_EQ(printer.received(1), golden);
}

TEST_F(PrinterServiceTest, NewConnectionClosesTheHeldOne) {
  FakeNetworkPrinter printer;
  ASSERT_TRUE(runTask(service().connectNetwork("127.0.0.1", printer.port())));
  ASSERT_TRUE(runTask(service().connectNetwork("127.0.0.1", printer.port())));
  // The second connect must close the first socket, leaving two accepted connections and one peer
  // close.
  ASSERT_TRUE(QTest::qWaitFor([&] { return printer.connections() == 2 && printer.closedByPeer() == 1; }, 5000))
      << "a printer that takes one connection at a time is not left blocked";
  service().setPrinterType(PrinterKind::Network);
  // Disconnect succeeds, clears the connected state and logs its line once.
  EXPECT_TRUE(runTask(service().disconnect()));
  EXPECT_FALSE(service().isConnected());
  EXPECT_EQ(linesWith("Network disconnected"), 1);
}

TEST_F(PrinterServiceTest, SavedSerialPortNotPluggedIn) {
  // Nothing exists at this device path. Auto-connect logs one unavailable-port line and no
  // connected line, and the later print logs the serial not-connected line once.
  service().saveSerialPrinter("/dev/ttyKAVERON-NONE", 9600, "Printer Serial");
  EXPECT_FALSE(runTask(service().autoConnectSavedPrinter()));
  EXPECT_EQ(linesWith("Port /dev/ttyKAVERON-NONE tidak tersedia"), 1);
  EXPECT_EQ(linesWith("[SerialPrinter] Terhubung"), 0);
  EXPECT_FALSE(runTask(service().printSaleReceipt(kaveron::test::goldenSale58())));
  EXPECT_EQ(linesWith("Serial not connected"), 1);
}

}  // namespace
