// Printing the 58 mm sale receipt, from the call to its last byte at the far
// end, against its floor: the receipt-settings GET every print makes (through
// a bare QNetworkAccessManager) and then the same bytes written bare.
//
// Network: our PrinterService to a loopback listener, against a connected
// QTcpSocket writing the bytes. Serial: the real libserialport on one end of a
// pty pair, against plain write() calls in the same 256-byte pieces with the
// same 20 ms pause between them, then tcdrain(). A pty that libserialport
// lists and opens needs a private mount namespace, so the program runs itself
// again inside one (root only; without it the serial pair is left out and
// says so). Arrivals are timed by a reader thread blocked in poll(), never by
// a polling wait on the measuring side.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "services/printing/printer_service.h"
#include "services/printing/serial_printer_service.h"
#include "support/receipt_fixtures.h"
#include "support/run_task.h"
#include "support/signed_in_stand_in.h"

using kaveron::test::runTask;
using Clock = std::chrono::steady_clock;

namespace {

// Counts the bytes arriving on a listening TCP socket's connections or on one
// readable descriptor, and notes when an armed count is reached. The main
// thread waits in an event loop that this thread ends.
class ArrivalWatch {
 public:
  // Listens on 127.0.0.1 at a free port.
  ArrivalWatch() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    start();
  }
  // Reads an already open descriptor (the far end of a pty).
  explicit ArrivalWatch(int readFd) {
    fds_.push_back(readFd);
    start();
  }
  ~ArrivalWatch() {
    stop_ = true;
    if (::write(wakeWrite_, "x", 1) < 0) std::abort();
    thread_.join();
    for (int fd : fds_) ::close(fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
  }

  int port() const { return port_; }

  void arm(qsizetype expected) {
    std::lock_guard lock(mutex_);
    expected_ = expected;
    received_ = 0;
    done_ = false;
  }

  // The moment the armed count was reached; runs the event loop until then.
  Clock::time_point waitLastByte() {
    QEventLoop loop;
    {
      std::lock_guard lock(mutex_);
      if (done_) return last_;
      loop_ = &loop;
    }
    loop.exec();
    std::lock_guard lock(mutex_);
    loop_ = nullptr;
    return last_;
  }

 private:
  void start() {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    thread_ = std::thread([this] { run(); });
  }

  void run() {
    std::vector<char> buffer(65536);
    while (!stop_) {
      std::vector<pollfd> polled{{wakeRead_, POLLIN, 0}};
      if (listenFd_ >= 0) polled.push_back({listenFd_, POLLIN, 0});
      for (int fd : fds_) polled.push_back({fd, POLLIN, 0});
      if (::poll(polled.data(), polled.size(), -1) <= 0) continue;
      for (const pollfd& p : polled) {
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (p.fd == wakeRead_) continue;
        if (p.fd == listenFd_) {
          const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
          if (client >= 0) fds_.push_back(client);
          continue;
        }
        const ssize_t n = ::read(p.fd, buffer.data(), buffer.size());
        if (n <= 0) {
          if (listenFd_ >= 0) {
            ::close(p.fd);
            fds_.erase(std::find(fds_.begin(), fds_.end(), p.fd));
          }
          continue;
        }
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        received_ += n;
        if (!done_ && expected_ > 0 && received_ >= expected_) {
          done_ = true;
          last_ = now;
          if (loop_) QMetaObject::invokeMethod(loop_, "quit", Qt::QueuedConnection);
        }
      }
    }
  }

  int listenFd_ = -1;
  int port_ = 0;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  qsizetype expected_ = 0;
  qsizetype received_ = 0;
  bool done_ = false;
  Clock::time_point last_;
  QEventLoop* loop_ = nullptr;
};

SignedInStandIn& standIn() {
  static SignedInStandIn s;
  return s;
}

// What a print sends, collected once: the bare sides write the same bytes.
const QByteArray& receiptBytes() {
  static const QByteArray bytes = [] {
    kaveron::test::CollectingSink sink;
    runTask(PrinterService::instance().printRawSaleReceipt(sink, kaveron::test::goldenSale58()));
    return sink.bytes();
  }();
  return bytes;
}

// The receipt-settings GET as a bare client makes it, with the outlet query
// our service adds, parsed as JSON.
void bareSettingsGet(QNetworkAccessManager& network) {
  QNetworkRequest request = standIn().bareRequest(QStringLiteral("/receipt-settings"));
  QUrl url = request.url();
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("outlet_id"), QString::number(devserver::demo::kMainOutletId));
  url.setQuery(query);
  request.setUrl(url);
  QNetworkReply* reply = network.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  const QByteArray body = reply->readAll();
  auto parsed = nlohmann::ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
  benchmark::DoNotOptimize(parsed);
  reply->deleteLater();
}

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// ---- network -------------------------------------------------------------------

ArrivalWatch& networkListener() {
  static ArrivalWatch watch;
  return watch;
}

void NetworkPrint58mm_subject(benchmark::State& state) {
  auto& printer = PrinterService::instance();
  ArrivalWatch& listener = networkListener();
  printer.saveNetworkPrinter(QStringLiteral("127.0.0.1"), QString::number(listener.port()));
  if (!runTask(printer.autoConnectSavedPrinter())) state.SkipWithError("the network printer did not connect");
  const qsizetype size = receiptBytes().size();
  for (auto _ : state) {
    listener.arm(size);
    const Clock::time_point start = Clock::now();
    if (!runTask(printer.printSaleReceipt(kaveron::test::goldenSale58()))) state.SkipWithError("print failed");
    state.SetIterationTime(seconds(start, listener.waitLastByte()));
  }
}

void NetworkPrint58mm_baseline(benchmark::State& state) {
  ArrivalWatch& listener = networkListener();
  QNetworkAccessManager network;
  QTcpSocket bare;
  bare.connectToHost(QHostAddress::LocalHost, quint16(listener.port()));
  if (!bare.waitForConnected(5000)) state.SkipWithError("the bare socket did not connect");
  const QByteArray& bytes = receiptBytes();
  for (auto _ : state) {
    listener.arm(bytes.size());
    const Clock::time_point start = Clock::now();
    bareSettingsGet(network);
    bare.write(bytes);
    state.SetIterationTime(seconds(start, listener.waitLastByte()));
  }
}

// ---- serial --------------------------------------------------------------------

ArrivalWatch& farEnd() {
  static ArrivalWatch watch(::open(qgetenv("KAVERON_PTY_FAR").constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  return watch;
}

void SerialPrint58mm_subject(benchmark::State& state) {
  auto& printer = PrinterService::instance();
  ArrivalWatch& far = farEnd();
  const QString port = qEnvironmentVariable("KAVERON_PTY_PORT");
  printer.saveSerialPrinter(port, 9600, QStringLiteral("Printer Serial"));
  if (!runTask(printer.autoConnectSavedPrinter())) state.SkipWithError("the serial port did not open");
  const qsizetype size = receiptBytes().size();
  for (auto _ : state) {
    far.arm(size);
    const Clock::time_point start = Clock::now();
    if (!runTask(printer.printSaleReceipt(kaveron::test::goldenSale58()))) state.SkipWithError("print failed");
    state.SetIterationTime(seconds(start, far.waitLastByte()));
  }
  runTask(printer.disconnectSerial());
}

void SerialPrint58mm_baseline(benchmark::State& state) {
  ArrivalWatch& far = farEnd();
  const int fd = ::open(qgetenv("KAVERON_PTY_PORT").constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    state.SkipWithError("the port did not open");
    return;
  }
  termios raw{};
  ::tcgetattr(fd, &raw);
  ::cfmakeraw(&raw);
  ::cfsetspeed(&raw, B9600);
  ::tcsetattr(fd, TCSANOW, &raw);
  QNetworkAccessManager network;
  const QByteArray& bytes = receiptBytes();
  const qsizetype piece = SerialPrinterService::kPieceBytes;
  for (auto _ : state) {
    far.arm(bytes.size());
    const Clock::time_point start = Clock::now();
    bareSettingsGet(network);
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
      const qsizetype length = std::min(piece, bytes.size() - at);
      for (qsizetype done = 0; done < length;) {
        const ssize_t n = ::write(fd, bytes.constData() + at + done, size_t(length - done));
        if (n > 0) done += n;
      }
      if (at + length < bytes.size()) std::this_thread::sleep_for(SerialPrinterService::kPiecePause);
    }
    ::tcdrain(fd);
    state.SetIterationTime(seconds(start, far.waitLastByte()));
  }
  ::close(fd);
}

// Runs this program again inside the pty namespace, with the shim that
// answers a pty's modem-control calls preloaded. Returns the exit code, or
// -1 when that is not possible here.
int runInPtyNamespace(int argc, char** argv) {
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
  if (::geteuid() != 0 || unshare.isEmpty() || socat.isEmpty()) return -1;
  QTemporaryDir work;
  if (!work.isValid()) return -1;
  std::vector<std::string> args = {unshare.toStdString(),
                                   "-m",
                                   "--propagation",
                                   "private",
                                   "bash",
                                   KAVERON_SERIAL_PTY_SCRIPT,
                                   work.path().toStdString(),
                                   QCoreApplication::applicationFilePath().toStdString()};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::string command;
  for (const std::string& a : args) {
    command += '\'';
    for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "' ";
  }
  const std::string preload = "LD_PRELOAD=" KAVERON_MODEM_SHIM " ";
  const int status = std::system((preload + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

BENCHMARK(NetworkPrint58mm_baseline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(NetworkPrint58mm_subject)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

int main(int argc, char** argv) {
  const bool insideNamespace = qEnvironmentVariableIsSet("KAVERON_PTY_PORT");
  if (!insideNamespace) {
    QCoreApplication probe(argc, argv);
    const int code = runInPtyNamespace(argc, argv);
    if (code >= 0) return code;
    std::cerr << "bench_print: the serial pair needs root, unshare and socat; measuring the network pair only\n";
  }
  QCoreApplication app(argc, argv);
  if (insideNamespace) {
    benchmark::RegisterBenchmark("SerialPrint58mm_baseline", SerialPrint58mm_baseline)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("SerialPrint58mm_subject", SerialPrint58mm_subject)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
  }
  standIn();
  PrinterService::instance().setClockForTesting(kaveron::test::goldenPrintTime);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
