/*
 * Times the golden 58 mm sale receipt printed through the printer service to a loopback listener,
 * from each call to the last byte. It interleaves these samples with a baseline of one
 * receipt-settings GET followed by the same bytes written on a plain socket. Setup signs in
 * against a local dev server, saves receipt settings and a network printer, and fixes the clock,
 * so the service emits exactly the golden bytes. Medians of 15 rounds and their ratio are printed
 * to standard output.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <vector>

#include "config/api_config.h"
#include "dev_server.h"
#include "services/api/api_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/printing/printer_service.h"
#include "services/printing/receipt_settings_service.h"
#include "services/session/session_tokens.h"
#include "support/receipt_fixtures.h"
#include "support/run_task.h"

using kaveron::test::runTask;

namespace {

// Measures, never asserts on time: the network print of the 58 mm golden
// receipt from the call to its last byte at a loopback listener, against its
// floor (one receipt-settings GET from the stand-in, then the same bytes
// through a bare QTcpSocket).
class Listener {
 public:
  // Listens on an ephemeral localhost port. Every accepted socket adds to one shared counter, so
  // whichever connection carries the current round is what gets timed.
  Listener() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
          received_ += s->readAll().size();
          // The done_ flag keeps late bytes from overwriting the recorded time.
          if (received_ >= expected_ && !done_) {
            done_ = true;
            elapsedNs_ = timer_.nsecsElapsed();
          }
        });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  // Must be called before each send. It resets the count and the flag and restarts the timer, so
  // everything after the call, such as the settings lookup and formatting, is timed.
  void arm(qsizetype expected) {
    expected_ = expected;
    received_ = 0;
    done_ = false;
    timer_.start();
  }
  // Milliseconds from arm() to the last byte.
  double waitLastByte() {
    // Returns -1 after 5000 ms without the expected bytes, and that value then enters the median
    // like any other sample.
    if (!QTest::qWaitFor([this] { return done_; }, 5000)) return -1;
    return elapsedNs_ / 1e6;
  }

 private:
  QElapsedTimer timer_;
  qsizetype expected_ = 0;
  qsizetype received_ = 0;
  bool done_ = false;
  qint64 elapsedNs_ = 0;
  QTcpServer server_;  // last: its sockets go before the state they touch
};

// Takes the vector by value so sorting leaves the caller's copy alone. It expects a non-empty
// vector, and for 15 samples it returns index 7, the eighth smallest.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

TEST(PrinterLatencyFigure, NetworkPrintAgainstItsFloor) {
  Preferences::clearForTesting();
  devserver::DevServer server;
  server.start();
  auto tokens = server.issueTokens(devserver::demo::kOwnerUserId, devserver::demo::kOwnerSlug);
  SessionTokens::instance().useStore(std::make_shared<MemoryTokenStore>());
  // Tokens issued by the dev server go into an in-memory store, so the API client is signed in
  // without persisted state.
  runTask(SessionTokens::instance().replaceSession(QString::fromStdString(tokens.accessToken),
                                                   QString::fromStdString(tokens.refreshToken)));
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  ApiService::instance().resetForTesting();
  runTask(ApiService::instance().initWithSlug(devserver::demo::kOwnerSlug));

  ReceiptSettings settings;
  settings.storeName = "Kopi Senja";
  settings.storeAddress = "Jl. Merdeka No. 1, Jakarta";
  settings.storePhone = "08123456789";
  runTask(ReceiptSettingsService::instance().saveSettings(settings));

  auto& printer = PrinterService::instance();
  // A fixed clock makes the printed time match the golden file.
  printer.setClockForTesting(kaveron::test::goldenPrintTime);
  Listener listener;
  runTask(printer.saveNetworkPrinter("127.0.0.1", QString::number(listener.port())));
  ASSERT_TRUE(runTask(printer.autoConnectSavedPrinter()));
  const QByteArray golden = kaveron::test::readGolden("sale_58mm_addons_customer_points");
  ASSERT_FALSE(golden.isEmpty());

  // The baseline socket connects once before the loop, so connect cost stays out of the floor
  // samples.
  QTcpSocket bare;
  bare.connectToHost(QHostAddress::LocalHost, listener.port());
  ASSERT_TRUE(bare.waitForConnected(5000));

  constexpr int kRounds = 15;
  std::vector<double> service, floor;
  for (int i = 0; i < kRounds; ++i) {
    listener.arm(golden.size());
    EXPECT_TRUE(runTask(printer.printSaleReceipt(kaveron::test::goldenSale58())));
    service.push_back(listener.waitLastByte());

    listener.arm(golden.size());
    // Performs the one receipt-settings GET that the floor is defined to include, then writes the
    // golden bytes directly.
    runTask(ApiService::instance().client()->get(QStringLiteral("/receipt-settings")));
    bare.write(golden);
    floor.push_back(listener.waitLastByte());
  }
  // A ratio near 1 means the service adds little over a bare request and write.
  const double s = median(service), f = median(floor);
  std::cout << "[figure] network print, call to last byte (median of " << kRounds << "): " << s
            << " ms; floor (stand-in GET then bare QTcpSocket write): " << f << " ms; ratio " << s / f << std::endl;

  // The singletons are reset so later tests do not inherit this base URL or printer.
  ApiService::instance().resetForTesting();
  ApiConfig::setBaseUrlForTesting(std::nullopt);
  printer.resetForTesting();
}

}  // namespace
