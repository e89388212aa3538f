#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

// Debian's nginx as a reverse proxy speaking HTTP/2 over TLS on a free
// loopback port, in front of a plain HTTP server on loopback (the stand-in).
// It runs in the foreground as one process of this test's own, with its
// prefix, configuration, pid file, logs and temporary files in a folder of
// its own; nothing of the system's nginx is read or touched.
namespace kaveron::test {

class NginxFront {
 public:
  struct Limits {
    // Requests one client connection may carry before nginx ends it.
    int requestsPerConnection = 1000;
    // How long an idle client connection is kept.
    std::chrono::seconds idleTimeout{75};
  };

  // The nginx program, or empty when it is not installed.
  static QString program();

  NginxFront(int upstreamPort, Limits limits);
  ~NginxFront();
  NginxFront(const NginxFront&) = delete;
  NginxFront& operator=(const NginxFront&) = delete;

  // Starts (or starts again, on the same port) serving with this certificate
  // and key; true once the port accepts connections. `why()` says what failed.
  bool start(const QString& certificatePath, const QString& keyPath);
  void stop();
  const QString& why() const { return why_; }

  // "https://127.0.0.1:<port>"
  QString url() const;
  int port() const { return port_; }
  // Client connections nginx holds open now (as the kernel lists them).
  int openConnections() const;

 private:
  bool startOnce(const QString& certificatePath, const QString& keyPath);
  QString errorLog() const;

  int upstreamPort_;
  Limits limits_;
  QTemporaryDir folder_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
  QString why_;
};

}  // namespace kaveron::test
