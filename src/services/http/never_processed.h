#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

// What a failed transfer proves about the server's side: the one place that
// decides whether a request cannot have been processed, so every request of
// the client, whatever its method, gets the same answer.
//
// An HTTP/2 server may turn streams away without processing them: a GOAWAY
// names the last stream it took (the streams after it were not processed),
// and RST_STREAM with REFUSED_STREAM refuses one. Qt reports these as
// ContentReSendError ("Server stopped accepting new streams ..."), as
// ProtocolUnknownError for requests it had not started on that connection yet
// ("GOAWAY received, cannot start a request"), and as ProtocolFailure with
// the text "Server refused a stream"; the connection's negotiated protocol
// ("h2") tells them apart from the same codes over HTTP/1.1, where a
// ContentReSendError means that Qt wanted to send a request again after a
// connection closed under it: that request may have been processed.
class NeverProcessed {
 public:
  enum class Reason {
    NotProven,      // the server may have processed it
    NeverSent,      // it never left: no connection, no name, no trusted handshake
    RefusedStream,  // an HTTP/2 server turned its stream away unprocessed
  };

  // `qtText`: the reply's errorString(); `protocol`: the ALPN protocol its
  // connection negotiated (empty without TLS).
  static Reason of(QNetworkReply::NetworkError error, const QString& qtText, const QByteArray& protocol);
};
