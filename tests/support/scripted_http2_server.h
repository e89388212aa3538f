#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslServer>
#include <QString>

#include <deque>
#include <map>

#include "support/throwaway_certificate.h"

class QSslSocket;

// The few frames of HTTP/2 over TLS (ALPN "h2") a test needs to make a
// server turn a stream away, on a free loopback port, served by this
// thread's event loop. Each request that arrives whole meets the next act of
// the script; once it runs out, requests are answered 200 {"data":true}.
// Header blocks are not decoded: requests are told apart by their order.
namespace kaveron::test {

class ScriptedHttp2Server : public QObject {
 public:
  enum class Act {
    Answer,           // processed and answered
    RefuseStream,     // RST_STREAM REFUSED_STREAM: not processed
    GoAwayBefore,     // GOAWAY naming the stream before it, then closed: not processed
    GoAwayAfter,      // processed, then GOAWAY naming this very stream and closed unanswered
    CloseUnanswered,  // processed, then the connection closed without a word
  };

  explicit ScriptedHttp2Server(const ThrowawayCertificate& certificate);
  ~ScriptedHttp2Server() override;

  bool listening() const { return server_.isListening(); }
  // "https://127.0.0.1:<port>"
  QString url() const;
  void script(std::deque<Act> acts) { script_ = std::move(acts); }

  // Requests that arrived whole, and those the server acted on.
  int arrived() const { return arrived_; }
  int processed() const { return processed_; }

 private:
  struct Connection {
    QByteArray in;
    bool preface = false;
  };

  void accept();
  void read(QSslSocket* socket);
  void complete(QSslSocket* socket, quint32 stream);
  static void send(QSslSocket* socket, quint8 type, quint8 flags, quint32 stream, const QByteArray& payload = {});

  QSslServer server_;
  std::map<QSslSocket*, Connection> connections_;
  std::deque<Act> script_;
  int arrived_ = 0;
  int processed_ = 0;
};

}  // namespace kaveron::test
