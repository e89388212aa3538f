/*
 * Implements the scripted server on Qt's event loop. The constructor sets up TLS with the
 * certificate and offers only "h2"; it listens only when the certificate is ready and its key file
 * opens. Each accepted socket gets a buffer in connections_, is sent an empty SETTINGS frame and
 * is read on every readyRead. read checks the client preface, splits the buffer into whole frames
 * and acknowledges SETTINGS and PING. It passes each request that ends to complete, which plays
 * the next act.
 */
#include "support/scripted_http2_server.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QtEndian>

namespace kaveron::test {

namespace {

// Frame types, flags and error codes of HTTP/2.
constexpr quint8 kData = 0x0, kHeaders = 0x1, kRstStream = 0x3, kSettings = 0x4, kPing = 0x6, kGoAway = 0x7;
// END_STREAM and ACK share bit 0x1; the frame type decides which one it means.
constexpr quint8 kEndStream = 0x1, kAck = 0x1, kEndHeaders = 0x4;
constexpr quint32 kNoError = 0x0, kRefusedStream = 0x7;
constexpr qsizetype kFrameHeader = 9;
const QByteArray kPreface = QByteArrayLiteral("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n");

// Four bytes in network order, the form of stream identifiers, error codes and GOAWAY fields.
QByteArray word(quint32 value) {
  QByteArray bytes(4, '\0');
  qToBigEndian(value, bytes.data());
  return bytes;
}

}  // namespace

ScriptedHttp2Server::ScriptedHttp2Server(const ThrowawayCertificate& certificate) {
  if (!certificate.ready()) return;
  QFile keyFile(certificate.keyPath());
  if (!keyFile.open(QIODevice::ReadOnly)) return;
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificateChain(certificate.certificates());
  // The key is read as an elliptic-curve key.
  tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);
  tls.setAllowedNextProtocols({QByteArrayLiteral("h2")});
  server_.setSslConfiguration(tls);
  QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
  server_.listen(QHostAddress::LocalHost, 0);
}

// The sockets go with the listener, after the table of connections: they
// must not report their end to it.
ScriptedHttp2Server::~ScriptedHttp2Server() {
  // Removes every connection from a socket to this object, both lambdas made in accept among them.
  for (const auto& entry : connections_) QObject::disconnect(entry.first, nullptr, this, nullptr);
}

QString ScriptedHttp2Server::url() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }

void ScriptedHttp2Server::accept() {
  while (server_.hasPendingConnections()) {
    auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
    if (!socket) continue;
    connections_[socket] = Connection{};
    QObject::connect(socket, &QSslSocket::readyRead, this, [this, socket] { read(socket); });
    QObject::connect(socket, &QSslSocket::disconnected, this, [this, socket] {
      connections_.erase(socket);
      socket->deleteLater();
    });
    // Our SETTINGS first: nothing to change from the defaults.
    send(socket, kSettings, 0, 0);
    // Reads at once, in case bytes arrived before readyRead was connected.
    read(socket);
  }
}

void ScriptedHttp2Server::send(QSslSocket* socket, quint8 type, quint8 flags, quint32 stream, const QByteArray& payload) {
  QByteArray frame;
  // The 24-bit length comes first, highest byte first: a 13-byte payload gives 00 00 0d. Then come
  // the type, the flags and the stream id with its reserved top bit cleared.
  frame.append(char((payload.size() >> 16) & 0xff)).append(char((payload.size() >> 8) & 0xff));
  frame.append(char(payload.size() & 0xff)).append(char(type)).append(char(flags));
  frame.append(word(stream & 0x7fffffff)).append(payload);
  socket->write(frame);
}

void ScriptedHttp2Server::read(QSslSocket* socket) {
  auto found = connections_.find(socket);
  if (found == connections_.end()) return;
  Connection& c = found->second;
  c.in += socket->readAll();
  // The client preface must come before any frame: a partial one waits for more bytes, and a wrong
  // one aborts the connection.
  if (!c.preface) {
    if (c.in.size() < kPreface.size()) return;
    if (!c.in.startsWith(kPreface)) {
      socket->abort();
      return;
    }
    c.in.remove(0, kPreface.size());
    c.preface = true;
  }
  while (c.in.size() >= kFrameHeader) {
    const auto* h = reinterpret_cast<const uchar*>(c.in.constData());
    const qsizetype length = (qsizetype(h[0]) << 16) | (qsizetype(h[1]) << 8) | qsizetype(h[2]);
    // A frame that has not fully arrived stays in the buffer until the next read.
    if (c.in.size() < kFrameHeader + length) return;
    const quint8 type = h[3];
    const quint8 flags = h[4];
    const quint32 stream = qFromBigEndian<quint32>(h + 5) & 0x7fffffff;
    const QByteArray payload = c.in.mid(kFrameHeader, length);
    c.in.remove(0, kFrameHeader + length);
    if (type == kSettings && !(flags & kAck)) send(socket, kSettings, kAck, 0);
    if (type == kPing && !(flags & kAck)) send(socket, kPing, kAck, 0, payload);
    // A request counts as whole when one of its HEADERS or DATA frames carries END_STREAM; other
    // frames are consumed with no answer.
    if ((type == kHeaders || type == kData) && (flags & kEndStream)) {
      complete(socket, stream);
      // An act may have closed the connection, and with it this buffer.
      if (!connections_.count(socket)) return;
    }
  }
}

void ScriptedHttp2Server::complete(QSslSocket* socket, quint32 stream) {
  ++arrived_;
  // Each whole request takes one act off the front; with the script empty, it is answered.
  const Act act = script_.empty() ? Act::Answer : script_.front();
  if (!script_.empty()) script_.pop_front();
  switch (act) {
    case Act::Answer:
      ++processed_;
      // 0x88: ":status 200" from the static table.
      send(socket, kHeaders, kEndHeaders, stream, QByteArray(1, char(0x88)));
      send(socket, kData, kEndStream, stream, QByteArrayLiteral(R"({"data":true})"));
      return;
    case Act::RefuseStream: send(socket, kRstStream, 0, stream, word(kRefusedStream)); return;
    case Act::GoAwayBefore:
      // Client streams are odd, so stream - 2 is the request before it: stream 5 names 3 as the
      // last one processed, and stream 1 or 2 names 0.
      send(socket, kGoAway, 0, 0, word(stream > 2 ? stream - 2 : 0) + word(kNoError));
      socket->disconnectFromHost();
      return;
    case Act::GoAwayAfter:
      ++processed_;
      send(socket, kGoAway, 0, 0, word(stream) + word(kNoError));
      socket->disconnectFromHost();
      return;
    case Act::CloseUnanswered:
      ++processed_;
      socket->disconnectFromHost();
      return;
  }
}

}  // namespace kaveron::test
