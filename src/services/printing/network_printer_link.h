#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <chrono>
#include <memory>

#include "base/shared_outcome.h"
#include "services/printing/raw_sink.h"

// The raw TCP connection to a network receipt printer: up to three connect
// attempts two seconds apart, and the sink that writes a receipt over it.
// Errors never leave it: they become diagnostic lines and a false answer.
// Nothing closes the connection when the program ends.
class NetworkPrinterLink {
 public:
  NetworkPrinterLink() = default;
  NetworkPrinterLink(const NetworkPrinterLink&) = delete;
  NetworkPrinterLink& operator=(const NetworkPrinterLink&) = delete;

  QCoro::Task<bool> connect(QString address, int port);
  QCoro::Task<bool> disconnect();
  // Connected, by the socket's own state too: a link the printer dropped is
  // not connected any more.
  bool isConnected();
  // A sink over the connection, or none when there is no connection.
  std::unique_ptr<RawSink> sink();

  static constexpr int kConnectAttempts = 3;

  // Test seams: the pause between connection attempts (2 s).
  void setRetryPauseForTesting(std::chrono::milliseconds pause) { retryPause_ = pause; }
  void resetForTesting();
  QTcpSocket* socketForTesting() const { return socket_; }

 private:
  class SocketSink;
  QCoro::Task<bool> connectOnce(QString address, int port);
  void dropSocket();

  // The link's own socket, deleted when it is replaced or dropped.
  QPointer<QTcpSocket> socket_;
  // The connect in flight and its target: a second caller for the same
  // printer shares its outcome instead of opening a second connection.
  std::shared_ptr<SharedOutcome<bool>> pendingConnect_;
  QString pendingTarget_;
  bool connected_ = false;
  std::chrono::milliseconds retryPause_{2000};
};
