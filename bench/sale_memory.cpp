// The client's resident set over a long day: 1,000 sales through the real
// checkout (cart page, sale, success dialog, "Transaksi Baru"), against the
// stand-in running as its own process, so that only the client is measured.
// Prints the resident set every 100 sales and its growth after warm-up.
// Not a benchmark pair and not a test: run it by hand on a Release build,
//   sale_memory [sales]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "config/api_config.h"
#include "navigation/navigator.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/cashier/pos_controller.h"
#include "services/api/api_service.h"
#include "services/session/auth_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"
#include "support/checkout_fakes.h"
#include "support/run_task.h"
#include "theme/app_theme.h"

namespace {

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

int freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

bool waitForListening(int port) {
  for (int i = 0; i < 200; ++i) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (socket.waitForConnected(100)) return true;
    QTest::qWait(50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AppTheme::loadFonts();
  AppTheme::light().apply(app);
  const int sales = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

  const int port = freePort();
  QProcess standIn;
  // Its line per request goes nowhere: read into this process and never
  // taken, it piled up here and was counted as the client's growth.
  standIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  standIn.setStandardOutputFile(QProcess::nullDevice());
  standIn.start(QStringLiteral(KAVERON_BENCH_DEVSERVER), {QStringLiteral("--port"), QString::number(port)});
  if (!standIn.waitForStarted() || !waitForListening(port)) {
    std::fprintf(stderr, "sale_memory: the stand-in did not start\n");
    return 1;
  }

  Preferences::useFileForTesting(QDir::temp().filePath(QStringLiteral("kaveron-sale-memory.ini")));
  Preferences::clearForTesting();
  SessionTokens::instance().useStore(std::make_shared<MemoryTokenStore>());
  ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));
  kaveron::test::runTask(ApiService::instance().init());
  AuthService auth;
  kaveron::test::runTask(auth.login(QStringLiteral("owner@kopisenja.test"), QStringLiteral("demo-owner-123")));

  Navigator nav;
  nav.resize(1280, 800);
  nav.show();
  auto* host = new QWidget;
  nav.pushRoute(host);
  PosController state;
  CheckoutFlow flow(&state, host);
  FakePrinter printer;
  flow.setReceiptPrinter(&printer);

  std::vector<long> samples;
  int recorded = 0;
  for (int i = 1; i <= sales; ++i) {
    state.cart().add(demoLine(4, 8000, 2, QStringLiteral("none")));
    flow.openCartPage();
    QSignalSpy finished(&flow, &CheckoutFlow::saleFinished);
    flow.confirmPayment(PaymentResult{QStringLiteral("cash"), 20000, std::nullopt});
    if (!QTest::qWaitFor([&] { return finished.count() > 0; }, 10000)) break;
    if (SuccessDialog* dialog = flow.successDialog()) {
      ++recorded;
      QTest::mouseClick(dialog->newTransactionButton(), Qt::LeftButton);
    } else {
      flow.pages().popToPos();
      state.clearTransactionState();
    }
    // Let the reloads after the sale and the deferred deletions run.
    QTest::qWait(5);
    if (i % 100 == 0) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      samples.push_back(residentKiB());
      std::printf("after %4d sales: resident set %ld KiB, heap in use %zu KiB\n", i, samples.back(),
                  size_t(mallinfo2().uordblks) / 1024);
      std::fflush(stdout);
    }
  }
  standIn.terminate();
  standIn.waitForFinished(3000);
  if (samples.size() < 3) return 1;
  // Warm-up: the first 200 sales (caches, the first pages and dialogs built).
  const long warm = samples[1];
  const long last = samples.back();
  std::printf("%d sales recorded of %d; growth after warm-up (sale 200 to %zu00): %ld KiB (%.2f KiB per 100 sales)\n",
              recorded, sales, samples.size(), last - warm, double(last - warm) / double(samples.size() - 2));
  std::fflush(stdout);
  // Without tearing down: a heap profiler then counts what is still held as
  // leaked, which tells what grows with the sales.
  std::_Exit(0);
}
