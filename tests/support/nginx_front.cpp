#include "support/nginx_front.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

namespace kaveron::test {

namespace {

constexpr int kStartTries = 3;
constexpr auto kStartLimit = std::chrono::seconds(20);

int freeLoopbackPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

bool accepts(int port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, quint16(port));
  return socket.waitForConnected(200);
}

}  // namespace

QString NginxFront::program() {
  // Debian puts it in /usr/sbin, which a user's PATH may leave out.
  QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
  if (found.isEmpty())
    found = QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/usr/local/sbin", "/sbin"});
  return found;
}

NginxFront::NginxFront(int upstreamPort, Limits limits) : upstreamPort_(upstreamPort), limits_(limits) {}

NginxFront::~NginxFront() { stop(); }

QString NginxFront::url() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }

QString NginxFront::errorLog() const { return folder_.filePath(QStringLiteral("error.log")); }

bool NginxFront::start(const QString& certificatePath, const QString& keyPath) {
  stop();
  if (program().isEmpty()) {
    why_ = QStringLiteral("nginx is not installed");
    return false;
  }
  if (!folder_.isValid()) {
    why_ = QStringLiteral("no temporary folder");
    return false;
  }
  // Another program may take a free port between our look and nginx's bind;
  // a start again on the same port (a new certificate) keeps it.
  const bool keepPort = port_ != 0;
  for (int tries = 0; tries < kStartTries; ++tries) {
    if (!keepPort) port_ = freeLoopbackPort();
    if (startOnce(certificatePath, keyPath)) return true;
  }
  return false;
}

bool NginxFront::startOnce(const QString& certificatePath, const QString& keyPath) {
  const QDir prefix(folder_.path());
  for (const char* sub : {"body", "proxy", "fastcgi", "uwsgi", "scgi"}) prefix.mkpath(QString::fromLatin1(sub));
  const QString config = prefix.filePath(QStringLiteral("nginx.conf"));
  {
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      why_ = QStringLiteral("cannot write ") + config;
      return false;
    }
    QTextStream out(&file);
    const QString root = prefix.path();
    // Since nginx 1.19.7 keepalive_requests and keepalive_timeout govern
    // HTTP/2 connections too (http2_max_requests and http2_idle_timeout are
    // gone): at the limit nginx sends GOAWAY naming the last stream it took.
    out << "daemon off;\n"
           "master_process off;\n"
           "worker_processes 1;\n"
        << "pid " << root << "/nginx.pid;\n"
        << "error_log " << errorLog() << " info;\n"
        << "events { worker_connections 256; }\n"
           "http {\n"
        << "  access_log " << root << "/access.log;\n"
        << "  client_body_temp_path " << root << "/body;\n"
        << "  proxy_temp_path " << root << "/proxy;\n"
        << "  fastcgi_temp_path " << root << "/fastcgi;\n"
        << "  uwsgi_temp_path " << root << "/uwsgi;\n"
        << "  scgi_temp_path " << root << "/scgi;\n"
        << "  keepalive_requests " << limits_.requestsPerConnection << ";\n"
        << "  keepalive_timeout " << limits_.idleTimeout.count() << "s;\n"
        << "  server {\n"
        << "    listen 127.0.0.1:" << port_ << " ssl http2;\n"
        << "    ssl_certificate " << certificatePath << ";\n"
        << "    ssl_certificate_key " << keyPath << ";\n"
        << "    client_max_body_size 8m;\n"
        << "    location / {\n"
        << "      proxy_pass http://127.0.0.1:" << upstreamPort_ << ";\n"
        << "      proxy_http_version 1.1;\n"
        << "      proxy_set_header Connection \"\";\n"
           "    }\n"
           "  }\n"
           "}\n";
  }
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::MergedChannels);
  // -e: the error log from the very start, before the configuration names one.
  process_->start(program(), {"-p", prefix.path() + "/", "-c", config, "-e", errorLog()});
  if (!process_->waitForStarted(5000)) {
    why_ = QStringLiteral("nginx did not start: ") + process_->errorString();
    process_.reset();
    return false;
  }
  const QDeadlineTimer deadline(kStartLimit);
  while (!deadline.hasExpired()) {
    if (process_->state() != QProcess::Running) break;
    if (accepts(port_)) return true;
    process_->waitForFinished(50);  // returns at once when nginx ends meanwhile
  }
  QFile log(errorLog());
  why_ = QStringLiteral("nginx did not listen on 127.0.0.1:%1: %2 %3")
             .arg(port_)
             .arg(QString::fromLocal8Bit(process_->readAll()).trimmed(),
                  log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000)) : QString());
  stop();
  return false;
}

void NginxFront::stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(10000)) {
      process_->kill();
      process_->waitForFinished(5000);
    }
  }
  process_.reset();
}

int NginxFront::openConnections() const {
  // /proc/net/tcp: "sl local_address rem_address st ..."; addresses are
  // hex "IP:PORT", state 01 is ESTABLISHED. nginx's side of a client
  // connection has nginx's port as its local port.
  QFile table(QStringLiteral("/proc/net/tcp"));
  if (!table.open(QIODevice::ReadOnly)) return -1;
  int open = 0;
  const QString local = QStringLiteral(":%1").arg(port_, 4, 16, QLatin1Char('0')).toUpper();
  const QList<QByteArray> lines = table.readAll().split('\n');
  for (const QByteArray& line : lines) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 4) continue;
    if (QString::fromLatin1(fields[1]).endsWith(local) && fields[3] == "01") ++open;
  }
  return open;
}

}  // namespace kaveron::test
