/*
 * Drives the printer settings page through its controller and its widgets against a signed-in dev
 * server, a fake serial port library and local TCP listeners that play network printers. Each test
 * opens a new page and records every message the controller emits, with its kind. It then clicks
 * tiles and buttons and checks the visible cards, the saved preferences, the server requests and
 * the bytes a printer received. SetUp points serial I/O at the fake library, resets both printer
 * services and sets the retry pause to zero. TearDown clears the fake's switches and resets again,
 * so no connection or environment flag carries over into the next test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <chrono>

#include "screens/ports/screen_factory.h"
#include "screens/printer/printer_settings_screen.h"
#include "screens/printer/receipt_settings_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/catalogue/pos_settings_service.h"
#include "services/printing/escpos_encoder.h"
#include "services/printing/printer_service.h"
#include "services/printing/receipt_settings_service.h"
#include "services/printing/serial_printer_service.h"
#include "support/log_categories_on.h"
#include "widgets/choice_tile.h"
#include "widgets/circular_progress.h"
#include "widgets/info_note.h"
#include "widgets/progress_button.h"
#include "widgets/toggle_switch.h"
#include "test_paths.h"

using namespace std::chrono_literals;
using kaveron::test::runTask;

namespace {

// A receipt printer on a loopback address: takes connections and keeps
// every byte it is sent.
class PrinterListener {
 public:
  // The handler is connected before listening, so no early connection is missed; each pending
  // client is counted, and all bytes it sends are appended as they arrive.
  bool listen(const QHostAddress& address, quint16 port = 0) {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* client = server_.nextPendingConnection()) {
        ++connections_;
        QObject::connect(client, &QIODevice::readyRead, client, [this, client] { bytes_ += client->readAll(); });
      }
    });
    return server_.listen(address, port);
  }
  QString address() const { return server_.serverAddress().toString(); }
  quint16 port() const { return server_.serverPort(); }
  int connections() const { return connections_; }
  const QByteArray& bytes() const { return bytes_; }
  // Counts how often the encoder's init sequence appears in everything received, so each printed
  // receipt is expected to add one.
  int receipts() const { return int(bytes_.count(EscPosEncoder::initBytes())); }

 private:
  QTcpServer server_;
  int connections_ = 0;
  QByteArray bytes_;
};

// An address of 127/8 of its own, so that port 9100 is free for this test
// whatever else listens on the machine.
QHostAddress privateLoopback() {
  const quint32 pid = quint32(QCoreApplication::applicationPid());
  return QHostAddress((127u << 24) | ((20 + pid % 200) << 16) | ((1 + (pid / 200) % 250) << 8) | 9u);
}

// Qt may call a message handler from any thread, so the captured lines are read and written only
// under this mutex.
QMutex logMutex;
QStringList logLines;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text) {
  QMutexLocker lock(&logMutex);
  logLines << text;
}
bool logged(const QString& line) {
  QMutexLocker lock(&logMutex);
  return logLines.contains(line);
}

// Every variable the fake serial library reads; TearDown unsets all of them.
const char* const kFakeSerialEnv[] = {"LIBSERIALPORT_PATH", "FAKE_SP_NO_PORTS", "FAKE_SP_CLOSE_FAIL",
                                      "FAKE_SP_WRITE_FAIL", "FAKE_SP_DESCRIPTION"};

class PrinterSettingsScreenTest : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    signIn();
    qputenv("LIBSERIALPORT_PATH", QByteArray(KAVERON_FAKE_SERIALPORT));
    SerialPrinterService::instance().resetForTesting();
    PrinterService::instance().resetForTesting();
    // A zero retry pause lets failed connects and prints report without waiting.
    PrinterService::instance().setRetryPauseForTesting(0ms);
  }

  void TearDown() override {
    nav.clearAndPushRoute(new QWidget);
    // The close failure is switched off before the disconnect, or the serial port would stay open
    // into the next test.
    qunsetenv("FAKE_SP_CLOSE_FAIL");
    runTask(SerialPrinterService::instance().disconnect());
    for (const char* name : kFakeSerialEnv) qunsetenv(name);
    SerialPrinterService::instance().resetForTesting();
    PrinterService::instance().resetForTesting();
    SignedInFixture::TearDown();
  }

  PrinterSettingsScreen* open() {
    auto* page = new PrinterSettingsScreen;
    // Using the page as the context ends this connection when the page is destroyed.
    QObject::connect(&page->controller(), &PrinterSettingsController::message, page,
                     [this](const QString& text, SnackKind kind) {
                       messages << text;
                       kinds << kind;
                     });
    nav.pushRoute(page);
    nav.show();
    // Opening waits for the auto print setting to load, so every test starts with the switch
    // already in its loaded state.
    EXPECT_TRUE(waitFor([&] { return !page->controller().isAutoPrintLoading(); }));
    return page;
  }

  static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // A failed ASSERT here returns only from this helper, so callers check isConnected again
  // themselves.
  void connectNetwork(PrinterSettingsScreen* page, const QString& address, const QString& port) {
    click(page->kindTile(PrinterKind::Network));
    ASSERT_TRUE(page->networkCard()->isVisible());
    page->addressField()->setText(address);
    page->portField()->setText(port);
    click(page->networkConnectButton());
    ASSERT_TRUE(waitFor([&] { return !page->controller().isConnecting(); }));
  }

  void connectSerial(PrinterSettingsScreen* page) {
    click(page->kindTile(PrinterKind::Serial));
    ASSERT_TRUE(page->serialCard()->isVisible());
    ASSERT_TRUE(page->serialConnectButton()->isEnabled());
    click(page->serialConnectButton());
    ASSERT_TRUE(waitFor([&] { return !page->controller().isConnecting(); }));
    ASSERT_TRUE(page->controller().isConnected());
  }

  QStringList messages;
  QList<SnackKind> kinds;
};

TEST_F(PrinterSettingsScreenTest, AFreshInstallationShowsBluetoothOffAndTheServersAutoPrintSwitch) {
  // Auto print is switched off on the server while the local cache is given a default PosSettings,
  // so the unchecked switch below is expected to follow the server.
  runTask(PosSettingsService::instance().saveSettings(PosSettings{false, false, false}));
  PosSettingsService::instance().cacheSettings(PosSettings{});
  PrinterSettingsScreen* page = open();
  EXPECT_TRUE(page->kindTile(PrinterKind::None)->isSelected());
  // The Bluetooth tile is selected but disabled, which is why the click below leaves the printer
  // type and the messages unchanged.
  EXPECT_FALSE(page->kindTile(PrinterKind::None)->isEnabled());
  EXPECT_TRUE(page->bluetoothCard()->isVisible());
  EXPECT_FALSE(page->networkCard()->isVisible());
  EXPECT_FALSE(page->serialCard()->isVisible());
  EXPECT_TRUE(page->autoPrintSwitch()->isVisible());
  EXPECT_FALSE(page->autoPrintSwitch()->isChecked());
  ASSERT_TRUE(waitFor([&] { return page->paperTile(58)->isSelected(); }));

  // Tapping the Bluetooth tile does nothing.
  click(page->kindTile(PrinterKind::None));
  EXPECT_EQ(PrinterService::instance().getPrinterType(), PrinterKind::None);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrinterSettingsScreenTest, ABlankAddressAsksForOneAndAPortThatIsNoNumberConnectsTo9100) {
  PrinterListener printer;
  const QHostAddress address = privateLoopback();
  // Port 9100 on the private loopback may still be taken, so the test is skipped rather than
  // failed.
  if (!printer.listen(address, 9100)) GTEST_SKIP() << "cannot listen on " << address.toString().toStdString();
  PrinterSettingsScreen* page = open();

  // An address of spaces only gives the prompt message and never reaches the listener.
  connectNetwork(page, "   ", "9100");
  EXPECT_EQ(messages, QStringList{"Masukkan alamat IP printer"});
  EXPECT_FALSE(page->controller().isConnected());
  EXPECT_EQ(printer.connections(), 0);

  // The padded address is expected to be trimmed, and the port "abc" is expected to fall back to
  // 9100, as the target in the message shows.
  connectNetwork(page, " " + address.toString() + " ", "abc");
  const QString target = address.toString() + ":9100";
  ASSERT_TRUE(page->controller().isConnected()) << messages.join(" | ").toStdString();
  EXPECT_EQ(messages.last(), "Terhubung ke " + target);
  EXPECT_EQ(kinds.last(), SnackKind::Success);
  ASSERT_TRUE(waitFor([&] { return printer.connections() == 1; }));
  EXPECT_EQ(Preferences::getString("printer_port"), QString("9100"));
  EXPECT_EQ(Preferences::getString("printer_ip"), address.toString());
  EXPECT_EQ(Preferences::getString("printer_type"), QString("network"));
  EXPECT_TRUE(page->networkConnectedText()->isVisible());
  EXPECT_EQ(page->networkConnectedText()->text().trimmed(), address.toString());
  EXPECT_FALSE(page->networkConnectButton()->isVisible());
  EXPECT_TRUE(page->networkTestButton()->isVisible());
}

TEST_F(PrinterSettingsScreenTest, SwitchingTheKindKeepsTheOtherConnectionAndSwitchingBackShowsItConnected) {
  PrinterListener printer;
  ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
  PrinterSettingsScreen* page = open();
  connectNetwork(page, printer.address(), QString::number(printer.port()));
  ASSERT_TRUE(page->controller().isConnected());

  // Choosing serial changes the saved type and the page's connected state, but the network socket
  // stays open.
  click(page->kindTile(PrinterKind::Serial));
  ASSERT_TRUE(waitFor([&] { return page->serialCard()->isVisible(); }));
  EXPECT_FALSE(page->networkCard()->isVisible());
  EXPECT_FALSE(page->controller().isConnected());
  EXPECT_TRUE(page->serialConnectButton()->isVisible());
  EXPECT_EQ(Preferences::getString("printer_type"), QString("serial"));
  ASSERT_NE(PrinterService::instance().socketForTesting(), nullptr);
  EXPECT_EQ(PrinterService::instance().socketForTesting()->state(), QAbstractSocket::ConnectedState);

  click(page->kindTile(PrinterKind::Network));
  // Going back finds the existing socket, so the listener still counts a single connection.
  ASSERT_TRUE(waitFor([&] { return page->controller().isConnected(); }));
  EXPECT_TRUE(page->networkConnectedText()->isVisible());
  EXPECT_EQ(printer.connections(), 1);
}

TEST_F(PrinterSettingsScreenTest, WithoutSerialPortsTheAmberNoteShowsAndConnectIsDisabled) {
  // The flag is set before the page opens, so the serial card first shows with no ports.
  qputenv("FAKE_SP_NO_PORTS", "1");
  PrinterSettingsScreen* page = open();
  click(page->kindTile(PrinterKind::Serial));
  ASSERT_TRUE(page->serialCard()->isVisible());
  EXPECT_TRUE(page->noPortNote()->isVisible());
  EXPECT_EQ(page->noPortNote()->text(),
            QString("Tidak ada port terdeteksi.\n\nPair printer di Pengaturan → Bluetooth & perangkat, lalu tekan "
                    "tombol muat ulang di atas."));
  EXPECT_FALSE(page->portList()->isVisible());
  EXPECT_FALSE(page->serialConnectButton()->isEnabled());
  EXPECT_FALSE(page->controller().selectedPort().has_value());

  // The printer is plugged in; the refresh button lists it and selects it.
  qunsetenv("FAKE_SP_NO_PORTS");
  qputenv("FAKE_SP_DESCRIPTION", "Printer Thermal USB dengan nama yang sangat panjang sekali");
  click(page->refreshPortsButton());
  EXPECT_FALSE(page->noPortNote()->isVisible());
  EXPECT_TRUE(page->portList()->isVisible());
  // A listed port reads as its name, a dash and the description from the environment.
  EXPECT_EQ(page->portList()->currentText(),
            QString("FAKE0 — Printer Thermal USB dengan nama yang sangat panjang sekali"));
  EXPECT_EQ(page->controller().selectedPort(), QString("FAKE0"));
  EXPECT_TRUE(page->serialConnectButton()->isEnabled());
}

TEST_F(PrinterSettingsScreenTest, ATestPrintThatFailsSaysGagalMencetakAndStaysConnected) {
  PrinterSettingsScreen* page = open();
  connectSerial(page);
  EXPECT_EQ(messages.last(), "Terhubung ke FAKE0");
  EXPECT_EQ(page->serialConnectedText()->text(), "FAKE0 @ 9600");
  EXPECT_EQ(Preferences::getString("printer_serial_port"), QString("FAKE0"));

  // Writes start failing only after the connect succeeded, so only the test print fails.
  qputenv("FAKE_SP_WRITE_FAIL", "1");
  click(page->serialTestButton());
  ASSERT_TRUE(waitFor([&] { return !page->controller().isPrinting(); }));
  EXPECT_EQ(messages.last(), "Gagal mencetak");
  EXPECT_EQ(kinds.last(), SnackKind::Error);
  EXPECT_TRUE(page->controller().isConnected());
  EXPECT_TRUE(page->serialConnectedText()->isVisible());
  EXPECT_TRUE(page->serialTestButton()->isEnabled());
}

TEST_F(PrinterSettingsScreenTest, ATestPrintWithoutAConnectionSaysWhichPrinterIsMissing) {
  PrinterSettingsScreen* page = open();
  // Called with no printer connected while the kind is still the default, which gives the
  // Bluetooth message.
  runTask(page->controller().testPrint());
  EXPECT_EQ(messages.last(), "Bluetooth printer tidak terhubung");
  EXPECT_EQ(PrinterSettingsController::notConnectedText(PrinterKind::Serial), "Printer serial tidak terhubung");
  EXPECT_EQ(PrinterSettingsController::notConnectedText(PrinterKind::Network), "Printer jaringan tidak terhubung");
}

TEST_F(PrinterSettingsScreenTest, ADoublePressOfTestPrintPrintsOnce) {
  PrinterListener printer;
  ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
  PrinterSettingsScreen* page = open();
  connectNetwork(page, printer.address(), QString::number(printer.port()));
  ASSERT_TRUE(page->controller().isConnected());

  click(page->networkTestButton());
  // The first click makes the button busy and disabled, so the second click is expected to be
  // ignored.
  EXPECT_TRUE(page->networkTestButton()->isBusy());
  EXPECT_FALSE(page->networkTestButton()->isEnabled());
  click(page->networkTestButton());
  // Also when the press reaches the page by another way than the button.
  runTask(page->controller().testPrint());
  ASSERT_TRUE(waitFor([&] { return !page->controller().isPrinting(); }));
  // The footer text marks the end of a receipt, so the counts are checked only after all its bytes
  // have arrived.
  ASSERT_TRUE(waitFor([&] { return printer.bytes().contains("Powered by Kaveron"); }));
  EXPECT_EQ(messages.count("Test print berhasil!"), 1);
  EXPECT_EQ(printer.receipts(), 1);
  EXPECT_TRUE(printer.bytes().contains("TEST PRINT BERHASIL!"));
}

TEST_F(PrinterSettingsScreenTest, PutuskanReportsWhatHappened) {
  PrinterSettingsScreen* page = open();
  connectSerial(page);

  // A port that will not close: red, and the page stays connected.
  qputenv("FAKE_SP_CLOSE_FAIL", "1");
  // With closing made to fail, the disconnect is expected to report an error and keep the serial
  // printer saved.
  click(page->serialDisconnectButton());
  ASSERT_TRUE(waitFor([&] { return !page->controller().isDisconnecting(); }));
  EXPECT_EQ(messages.last(), "Gagal memutuskan printer");
  EXPECT_EQ(kinds.last(), SnackKind::Error);
  EXPECT_TRUE(page->serialConnectedText()->isVisible());
  EXPECT_EQ(Preferences::getString("printer_type"), QString("serial"));

  // A network printer that closes: green, disconnected, the saved printer
  // forgotten, and the page still on the network card.
  qunsetenv("FAKE_SP_CLOSE_FAIL");
  PrinterListener printer;
  ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
  connectNetwork(page, printer.address(), QString::number(printer.port()));
  ASSERT_TRUE(page->controller().isConnected());
  click(page->networkDisconnectButton());
  ASSERT_TRUE(waitFor([&] { return !page->controller().isDisconnecting(); }));
  EXPECT_EQ(messages.last(), "Printer terputus");
  EXPECT_EQ(kinds.last(), SnackKind::Success);
  EXPECT_FALSE(page->controller().isConnected());
  EXPECT_TRUE(page->networkConnectButton()->isVisible());
  EXPECT_TRUE(page->networkCard()->isVisible());
  // A successful disconnect removes the saved printer type altogether.
  EXPECT_FALSE(Preferences::getString("printer_type").has_value());
}

TEST_F(PrinterSettingsScreenTest, TheAutoPrintSwitchSavesAndRevertsWhenTheSaveFails) {
  PrinterSettingsScreen* page = open();
  ASSERT_TRUE(page->autoPrintSwitch()->isChecked());

  // Only the next POST /pos-settings answers 500; the second toggle below gets the server's normal
  // reply.
  server.script("POST", "/pos-settings", devserver::Fault::reply(500, {{"message", "rusak"}}), 1);
  click(page->autoPrintSwitch());
  EXPECT_TRUE(page->autoPrintSpinner()->isVisible());
  ASSERT_TRUE(waitFor([&] { return !page->controller().isAutoPrintSaving(); }));
  // After the failed save, the switch is back in its checked state.
  EXPECT_TRUE(page->autoPrintSwitch()->isChecked());
  EXPECT_EQ(messages.last(), "Gagal menyimpan auto print");
  EXPECT_EQ(kinds.last(), SnackKind::Error);

  click(page->autoPrintSwitch());
  ASSERT_TRUE(waitFor([&] { return !page->controller().isAutoPrintSaving(); }));
  EXPECT_FALSE(page->autoPrintSwitch()->isChecked());
  EXPECT_EQ(messages.last(), "Auto print dimatikan");
  const auto saves = server.requestsTo("POST", "/pos-settings");
  ASSERT_EQ(saves.size(), 2u);
  // Defaulting to true makes a request without the key fail the check.
  EXPECT_EQ(saves.back().json().value("auto_print_receipt", true), false);
}

TEST_F(PrinterSettingsScreenTest, ChoosingAPaperSizeStoresItForTheReceipts) {
  PrinterSettingsScreen* page = open();
  click(page->paperTile(80));
  EXPECT_TRUE(page->paperTile(80)->isSelected());
  EXPECT_FALSE(page->paperTile(58)->isSelected());
  // The size is stored twice, as the number 80 in preferences and as "80mm" in the cached receipt
  // settings.
  ASSERT_TRUE(waitFor([] { return Preferences::getInt("printer_paper_size") == 80; }));
  ASSERT_TRUE(waitFor([] { return ReceiptSettingsService::instance().getCachedSettings().paperSize == "80mm"; }));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrinterSettingsScreenTest, ATestPrintThatEndsAfterThePageClosedTouchesNothing) {
  PrinterListener printer;
  ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
  PrinterSettingsScreen* page = open();
  connectNetwork(page, printer.address(), QString::number(printer.port()));
  ASSERT_TRUE(page->controller().isConnected());
  nav.snackBars().clear();

  // The category is turned on so that the printer service's log line reaches the handler installed
  // below.
  const kaveron::test::LogCategoriesOn logging{"kaveron.printing"};
  QtMessageHandler previous = qInstallMessageHandler(captureLog);
  // Receipt settings are held back by 300 ms, so the test print is still running when the page
  // closes.
  server.script("GET", "/receipt-settings", devserver::Fault::delay(300ms), 1);
  QPointer<PrinterSettingsScreen> watched(page);
  click(page->networkTestButton());
  ASSERT_TRUE(RouteHandle::of(page).isActive());
  RouteHandle::of(page).close();
  // The log line, not a message, shows the print finished, since the closed page is expected to
  // show nothing.
  const bool printed = waitFor([] { return logged("[PrinterService] Test receipt printed"); });
  // Pending events are delivered so that any late snack bar would already be queued by the checks
  // below.
  QCoreApplication::processEvents();
  // The previous handler is restored before any ASSERT can return, so the capture handler does not
  // outlive the test.
  qInstallMessageHandler(previous);
  ASSERT_TRUE(printed);
  EXPECT_EQ(printer.receipts(), 1);
  EXPECT_FALSE(nav.snackBars().isShowing());
  EXPECT_EQ(nav.snackBars().queuedCount(), 0);
  EXPECT_FALSE(messages.contains("Test print berhasil!"));
}

TEST_F(PrinterSettingsScreenTest, TheSettingsTabOpensBothPagesThroughTheFactory) {
  // The factory returns plain widgets, so their types are checked with qobject_cast.
  QWidget* printerPage = ScreenFactory::createPrinterSettingsScreen();
  QWidget* receiptPage = ScreenFactory::createReceiptSettingsScreen();
  EXPECT_NE(qobject_cast<PrinterSettingsScreen*>(printerPage), nullptr);
  EXPECT_NE(qobject_cast<ReceiptSettingsScreen*>(receiptPage), nullptr);
  nav.pushRoute(printerPage);
  nav.pushRoute(receiptPage);
  EXPECT_TRUE(waitFor([&] { return !qobject_cast<ReceiptSettingsScreen*>(receiptPage)->form().isLoading(); }));
}

TEST(PrinterSettingsPort, ThePortFieldIsReadAsDecimalDigitsElse9100) {
  // Only digits, after trimming spaces, are accepted: a sign, a hex prefix, a letter or an empty
  // field all give 9100, while "515" is kept as 515.
  const std::pair<const char*, int> cases[] = {
      {"9100", 9100}, {" 9101 ", 9101}, {"abc", 9100}, {"", 9100},     {"   ", 9100},
      {"91a0", 9100}, {"+9100", 9100},  {"-1", 9100},  {"0x10", 9100}, {"515", 515},
  };
  for (const auto& [text, port] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(PrinterSettingsController::portFromText(QString::fromLatin1(text)), port);
  }
}

}  // namespace

// "Auto Print Struk" and the line under it turn the switch as the switch
// does: the setting is saved.
TEST_F(PrinterSettingsScreenTest, TheTextsOfAutoPrintTurnItsSwitch) {
  PrinterSettingsScreen* page = open();
  ASSERT_TRUE(page->autoPrintSwitch()->isChecked());
  for (const QString& text :
       {QStringLiteral("Auto Print Struk"), QStringLiteral("Otomatis cetak struk setelah transaksi")}) {
    SCOPED_TRACE(text.toStdString());
    QLabel* label = nullptr;
    // Every label is searched, and the last one with the exact text is used.
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->text() == text) label = l;
    ASSERT_NE(label, nullptr);
    const bool was = page->autoPrintSwitch()->isChecked();
    // The count is taken before the click, so each click must add exactly one save.
    const size_t before = server.requestsTo("POST", "/pos-settings").size();
    // The click lands on the label's centre rather than on the switch itself.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    ASSERT_TRUE(waitFor([&] { return !page->controller().isAutoPrintSaving(); }));
    EXPECT_EQ(page->autoPrintSwitch()->isChecked(), !was);
    const auto saves = server.requestsTo("POST", "/pos-settings");
    ASSERT_EQ(saves.size(), before + 1);
    // The saved value must be the opposite of the state before the click; defaulting to the old
    // state makes a missing key fail.
    EXPECT_EQ(saves.back().json().value("auto_print_receipt", was), !was);
  }
}
