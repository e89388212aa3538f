#include "services/printing/network_printer_link.h"

#include <QCoroAbstractSocket>
#include <QCoroSignal>
#include <QCoroTimer>

#include <exception>
#include <stdexcept>

#include "services/printing/printer_log.h"

namespace {

// How long a flush may wait for the socket to take the receipt.
constexpr std::chrono::milliseconds kFlushTimeout{30000};

class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

bool validPort(int port) { return port > 0 && port <= 65535; }

}  // namespace

// Collects the receipt and hands it to the socket in one write when flushed
// (the printer gets it as one stream, not the first bytes while the settings
// are still being read). A failed write or a socket that is no longer
// connected clears the link's state, so the next connect starts afresh
// instead of answering "connected" over a dead link.
class NetworkPrinterLink::SocketSink : public RawSink {
 public:
  SocketSink(NetworkPrinterLink& owner, QTcpSocket* socket) : owner_(owner), socket_(socket) {}
  void add(const QByteArray& bytes) override {
    if (!connected()) fail();
    buffer_.append(bytes);
  }
  QCoro::Task<> flush() override {
    if (!buffer_.isEmpty()) {
      if (!connected() || socket_->write(buffer_) != buffer_.size()) fail();
      buffer_.clear();
    }
    while (socket_ && socket_->bytesToWrite() > 0) {
      if (socket_->state() != QAbstractSocket::ConnectedState) fail();
      const auto written = co_await qCoro(socket_.data()).waitForBytesWritten(kFlushTimeout);
      if (!written) fail();
    }
    if (!connected()) fail();
  }

 private:
  bool connected() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }
  [[noreturn]] void fail() {
    const QString reason = socket_ ? socket_->errorString() : QStringLiteral("socket closed");
    owner_.connected_ = false;
    throw PrintError("network write failed: " + reason);
  }

  NetworkPrinterLink& owner_;
  QPointer<QTcpSocket> socket_;
  QByteArray buffer_;
};

void NetworkPrinterLink::resetForTesting() {
  dropSocket();
  pendingConnect_.reset();
  connected_ = false;
  retryPause_ = std::chrono::milliseconds(2000);
}

void NetworkPrinterLink::dropSocket() {
  if (socket_) {
    QTcpSocket* old = socket_;
    socket_ = nullptr;
    old->disconnect();
    old->abort();
    old->deleteLater();
  }
}

bool NetworkPrinterLink::isConnected() {
  if (connected_ && (!socket_ || socket_->state() != QAbstractSocket::ConnectedState)) connected_ = false;
  return connected_ && socket_;
}

std::unique_ptr<RawSink> NetworkPrinterLink::sink() {
  if (!isConnected()) return nullptr;
  return std::make_unique<SocketSink>(*this, socket_);
}

QCoro::Task<bool> NetworkPrinterLink::connect(QString address, int port) {
  const QString target = address + ":" + QString::number(port);
  // One connect at a time: a caller that arrives while one runs (the start's
  // auto-connect beside "Coba Lagi", a double press) waits for it; for the
  // same printer it takes that outcome, for another it connects afterwards.
  while (pendingConnect_) {
    std::shared_ptr<SharedOutcome<bool>> pending = pendingConnect_;
    const bool same = pendingTarget_ == target;
    auto waiter = pending->wait();
    const bool outcome = co_await waiter;
    if (same) co_return outcome;
  }
  auto pending = std::make_shared<SharedOutcome<bool>>();
  pendingConnect_ = pending;
  pendingTarget_ = target;
  bool result = false;
  try {
    QCoro::Task<bool> attempt = connectOnce(address, port);
    result = co_await std::move(attempt);
  } catch (...) {
    result = false;
  }
  if (pendingConnect_ == pending) pendingConnect_.reset();
  pending->complete(result);
  co_return result;
}

QCoro::Task<bool> NetworkPrinterLink::connectOnce(QString address, int port) {
  // A printer that takes one connection at a time stays blocked while an old
  // one is held, so the old socket is closed first.
  dropSocket();
  connected_ = false;
  const QString target = address + ":" + QString::number(port);
  for (int attempt = 1; attempt <= kConnectAttempts; ++attempt) {
    PrinterLog::line(QString("Network connect attempt %1/%2 to ").arg(attempt).arg(kConnectAttempts) + target);
    auto* socket = new QTcpSocket();
    if (validPort(port)) {
      // No time-out of our own: the attempt lasts until the operating system
      // reports success or failure (a refused or unreachable address ends
      // the Connecting state as surely as a connection does).
      socket->connectToHost(address, quint16(port));
      while (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState) {
        co_await qCoro(socket, &QAbstractSocket::stateChanged);
      }
    }
    if (socket->state() == QAbstractSocket::ConnectedState) {
      dropSocket();
      socket_ = socket;
      // A receipt is written whole and waited for: nothing to gain from
      // holding its last segment back for an acknowledgement.
      socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, socket] {
        if (socket_ == socket) connected_ = false;
      });
      // Whatever the printer sends back is of no use to us.
      QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
      connected_ = true;
      PrinterLog::line("Network connected to " + target);
      co_return true;
    }
    PrinterLog::line("Network connect error: " +
                     (validPort(port) ? socket->errorString() : QStringLiteral("invalid port")));
    socket->abort();
    socket->deleteLater();
    if (attempt < kConnectAttempts) co_await QCoro::sleepFor(retryPause_);
  }
  connected_ = false;
  co_return false;
}

QCoro::Task<bool> NetworkPrinterLink::disconnect() {
  try {
    if (socket_) {
      QPointer<QTcpSocket> socket = socket_;
      socket->disconnectFromHost();
      if (socket && socket->state() != QAbstractSocket::UnconnectedState) {
        co_await qCoro(socket.data()).waitForDisconnected(std::chrono::milliseconds(3000));
      }
    }
    dropSocket();
    connected_ = false;
    PrinterLog::line(QStringLiteral("Network disconnected"));
    co_return true;
  } catch (const std::exception& e) {
    PrinterLog::line(QString("Network disconnect error: ") + e.what());
    co_return false;
  }
}
